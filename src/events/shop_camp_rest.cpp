// Shop, Camp and Rest converted: a shop's fixed prices, a bare "restEvent" object.
#include "events/shop_camp_rest.h"

#include "design/design_keys.h"
#include "design/writer.h"
#include "events/event_names.h"
#include "export/reader.h"

namespace zanthor {

// Fills the shop from the event's details. The buyback percentage, the sold-only flag and the sell
// price are not read here, so they keep the record's 0 and WriteShop writes them as 0 or false.
void ReadShop(EventInput& in, ShopEvent& shop) {
  JReader& d = in.details;
  d.ReadBoolInt("force_backup_one_step", Missing::kReport, shop.forceExit);
  d.ReadEnum("cost_modifier", Missing::kReport, shop.costFactor, CostFactorNames);
  // A shop's picture is a small picture whenever the key is there, even empty.
  if (d.ReadString("picture", Missing::kReport, shop.picture1.filename)) {
    shop.picture1.picType = kSmallPicDib;
  }
  // Set whatever the details say. SetUpShop repeats these four values for a small town's shop, so
  // a change must be made in both places to keep the two alike.
  shop.costToID = 20;
  shop.canID = 1;
  shop.canAppraiseGems = 1;
  shop.canAppraiseJewels = 1;
  // A shop need not sell anything.
  ReadItemList(d, "items", Missing::kQuiet, in.items, shop.inventory);
}

void WriteShop(EventOutput& out, const ShopEvent& shop) {
  JWriter& w = out.writer;
  w.WriteBool("forceExit", shop.forceExit != 0);
  w.WriteEnum("costFactor", shop.costFactor, CostFactorNames);
  w.WriteInt("costToID", shop.costToID);
  w.WriteInt("buybackPercentage", shop.buybackPercentage);
  w.WriteBool("buyItemsSoldOnly", shop.buyItemsSoldOnly != 0);
  w.WriteInt("sellPrice", shop.sellPrice);
  w.WriteBool("canID", shop.canID != 0);
  w.WriteBool("canAppraiseGems", shop.canAppraiseGems != 0);
  w.WriteBool("canAppraiseJewels", shop.canAppraiseJewels != 0);
  WriteItemList(w, "inventory", shop.inventory);
}

void ReadCamp(EventInput& in, CampEvent& camp) {
  JReader& d = in.details;
  d.ReadBoolInt("force_backup_one_step", Missing::kReport, camp.forceExit);
  d.ReadString("text", Missing::kReport, camp.text);
  // A missing picture takes the header's away.
  ReadPictureName(d, "picture", Missing::kQuiet, camp.picture1);
}

// The text and picture that ReadCamp takes are fields of the shared event base, so just the camp's
// own flag is written here.
void WriteCamp(EventOutput& out, const CampEvent& camp) {
  out.writer.WriteBool("forceExit", camp.forceExit != 0);
}

void ReadRest(EventInput& in, RestEventRecord& rest) {
  JReader& d = in.details;
  // Without the object the record stays as the caller passed it, and Leave is not reached, since
  // nothing was entered.
  if (!d.EnterObject("restEvent", Missing::kReport)) return;
  d.ReadInt("allowResting", Missing::kReport, rest.allowResting);
  d.ReadInt("restEvent", Missing::kReport, rest.restEvent);
  d.ReadInt("chance", Missing::kReport, rest.chance);
  d.ReadInt("everyMin", Missing::kReport, rest.everyMin);
  d.ReadInt("prevMinChecked", Missing::kReport, rest.prevMinChecked);
  d.Leave();
}

void WriteRest(EventOutput& out, const RestEventRecord& rest) {
  JWriter& w = out.writer;
  // Stays open until the function returns, so the members below land inside the object.
  auto object = w.Object(design_keys::kRestEvent);
  w.WriteInt("allowResting", rest.allowResting);
  // The object and this member share one key. The signed id is written as unsigned, so -1 would
  // come out as 4294967295.
  w.WriteUnsigned(design_keys::kRestEvent, static_cast<uint32_t>(rest.restEvent));
  w.WriteInt("chance", rest.chance);
  w.WriteInt("everyMin", rest.everyMin);
  w.WriteInt("prevMinChecked", rest.prevMinChecked);
}

}  // namespace zanthor
