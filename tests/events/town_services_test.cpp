#include "events/town_services.h"

#include <gtest/gtest.h>

#include <string>

#include "events/event_fixture.h"

namespace zanthor {
namespace {

using testing::EventFixture;
using testing::OneEvent;
using testing::Report;

TEST(VaultTest, ConvertsItsKeysAndAlwaysWritesVaultZero) {
  EventFixture f(OneEvent(
      R"("id": "3", "type": "Vault", "trigger": "always", "details": {"text": "Your vault", "picture": "Sasha", "vault_id": "7"})"));
  EXPECT_EQ(f.Events(),
            "\"events\":[\n"
            "      {\n"
            "         \"general\":{\"json Line Number\":\"1\",\n"
            "            \"eventType\":\"Vault\",\n"
            "            \"eventID\":\"3\",\n"
            "            \"xy\":[-1,-1],\n"
            "            \"control\":{\n"
            "               \"facing\":\"Any/All Side(s)\"\n"
            "            },\n"
            "            \"picture1\":{\n"
            "               \"picType\":[SmallPicDib],\n"
            "               \"filename\":\"Sasha\",\n"
            "               \"timeDelay\":\"0\",\n"
            "               \"numFrame\":\"0\",\n"
            "               \"width\":\"0\",\n"
            "               \"height\":\"0\",\n"
            "               \"flags\":\"4\",\n"
            "               \"maxLoops\":\"1\",\n"
            "               \"style\":\"0\",\n"
            "               \"allowCentering\":\"true\",\n"
            "               \"useAlpha\":\"false\",\n"
            "               \"alpha\":\"0\"\n"
            "            },\n"
            "            \"text\":\"Your vault\"\n"
            "         },\n"
            "         \"particular\":{\n"
            "            \"forceBackup\":\"false\",\n"
            "            \"vaultID\":\"0\"\n"
            "         }\n"
            "      }\n"
            "   ]");
  // Every key of the vault is reported when missing, on the line of "details".
  EXPECT_EQ(f.Printed(), Report("Cannot find data named force_backup_one_step", 1) +
                             "Unable to map graphic for picture 'Sasha'\n");
}

TEST(VaultTest, AnEmptyPictureNameTakesThePictureAway) {
  EventFixture f(
      OneEvent(R"("id": "3", "type": "Vault", "trigger": "always", "picture": "Tree",)"
               R"( "details": {"force_backup_one_step": "1", "text": "", "picture": ""})"));
  std::string written = f.Events();
  EXPECT_EQ(written.find("picture1"), std::string::npos) << written;
  EXPECT_NE(written.find("\"forceBackup\":\"true\""), std::string::npos) << written;
  EXPECT_EQ(f.Printed(), "");
}

}  // namespace
}  // namespace zanthor
