// Teleporter, Stairs and Transfer Module read, each with its own keys, and written as one.
#include "events/transfer.h"

#include <string>

#include "artmap/art_map.h"
#include "design/writer.h"
#include "export/reader.h"

namespace zanthor {

namespace {

constexpr DestinationKeys kTransferKeys{"dest_event_execute", "dest_x", "dest_y", "dest_facing"};

}  // namespace

void ReadTeleporter(EventInput& in, TransferEvent& transfer) {
  JReader& details = in.details;
  details.ReadBoolInt("ask_yes_no", Missing::kReport, transfer.askYesNo);
  // Compared as a word, unlike the other two, which read it as a flag.
  transfer.transfer = details.GetString("transfer_on_yes_no", Missing::kReport) == "yes" ? 1 : 0;
  // Read here only to say that it is missing; it is taken as the text below.
  details.GetString("text_1", Missing::kReport);
  transfer.destroyDrow = 0;
  transfer.text2 = details.GetString("text_2", Missing::kReport);
  transfer.activateBeforeEntry = 1;
  transfer.location = Destination{};
  ReadDestination(in.level, details, kTransferKeys, Missing::kReport, transfer.location);
  // The picture and the text may be left out, and then keep the header's.
  ReadDetailsPicture(details, Missing::kQuiet, transfer.picture1);
  details.ReadString("text_1", Missing::kQuiet, transfer.text);
}

void ReadStairs(EventInput& in, TransferEvent& transfer) {
  JReader& details = in.details;
  details.ReadBoolInt("ask_yes_no", Missing::kReport, transfer.askYesNo);
  details.ReadBoolInt("transfer_on_yes_or_no", Missing::kReport, transfer.transfer);
  transfer.text = details.GetString("text_ask", Missing::kReport);
  transfer.destroyDrow = 0;
  transfer.activateBeforeEntry = 1;
  transfer.location = Destination{};
  ReadDestination(in.level, details, kTransferKeys, Missing::kReport, transfer.location);
  // What follows the destination may be left out. A missing picture takes the
  // header's away.
  ReadPictureName(details, "picture", Missing::kQuiet, transfer.picture1);
  details.ReadString("text_enter", Missing::kQuiet, transfer.text2);
  details.ReadString("text_ask", Missing::kQuiet, transfer.text);
}

void ReadTransferModule(EventInput& in, TransferEvent& transfer) {
  JReader& details = in.details;
  details.ReadBoolInt("ask_yes_no", Missing::kReport, transfer.askYesNo);
  details.ReadBoolInt("transfer_on_yes_no", Missing::kReport, transfer.transfer);
  transfer.text = details.GetString("text_1", Missing::kReport);
  transfer.text2 = details.GetString("text_2", Missing::kReport);
  transfer.destroyDrow = 0;
  transfer.activateBeforeEntry =
      details.GetString("transfer_when", Missing::kReport) == "party in cell" ? 0 : 1;
  transfer.location = Destination{};
  ReadDestination(in.level, details, kTransferKeys, Missing::kReport, transfer.location);
  // The picture may be left out, and then takes the header's away.
  ReadPictureName(details, "picture", Missing::kQuiet, transfer.picture1);
}

void WriteTransferEvent(EventOutput& out, const TransferEvent& transfer) {
  JWriter& w = out.writer;
  w.WriteBool("askYesNo", transfer.askYesNo != 0);
  w.WriteBool("transfer", transfer.transfer != 0);
  w.WriteBool("destroyDrow", transfer.destroyDrow != 0);
  w.WriteBool("activateBeforeEntry", transfer.activateBeforeEntry != 0);
  WriteDestination(w, "transferLocation", transfer.location);
}

}  // namespace zanthor
