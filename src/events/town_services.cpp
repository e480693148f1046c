#include "events/town_services.h"

#include "json/reader.h"
#include "json/writer.h"

namespace zanthor {

void ReadServicePicture(JReader& details, PictureData& picture) {
  details.ReadString("picture", picture.filename);
  picture.picType = picture.filename.empty() ? 0 : kSmallPicDib;
}

void ReadVault(EventInput& in, VaultEvent& vault) {
  JReader& details = in.details.Reported();
  details.ReadBoolInt("force_backup_one_step", vault.forceBackup);
  details.ReadString("text", vault.text);
  ReadServicePicture(details, vault.picture1);
}

void WriteVault(EventOutput& out, const VaultEvent& vault) {
  out.writer.WriteBool("forceBackup", vault.forceBackup != 0);
  out.writer.WriteInt("vaultID", vault.vaultID);
}

}  // namespace zanthor
