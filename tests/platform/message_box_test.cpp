// Tests of error boxes: an installed sink takes them, the one replaced comes back.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/error_boxes.h"

namespace zanthor {
namespace {

using testing::ErrorBoxRecorder;

TEST(MessageBoxTest, AnInstalledSinkTakesEveryTextAndNothingElseIsShown) {
  ::testing::internal::CaptureStderr();
  std::vector<std::string> texts;
  {
    ErrorBoxRecorder boxes;
    ShowErrorBox("Map too large");
    ShowErrorBox("JReader error");
    // Copied out while the recorder still exists, as the checks come after its block.
    texts = boxes.texts();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(texts, (std::vector<std::string>{"Map too large", "JReader error"}));
}

TEST(MessageBoxTest, TheSinkThatWasReplacedComesBack) {
  ErrorBoxRecorder outer;
  {
    // Installed over `outer`, and gone at the end of the block, which must make `outer` the sink
    // again.
    ErrorBoxRecorder inner;
    ShowErrorBox("first");
    EXPECT_EQ(inner.texts(), std::vector<std::string>{"first"});
  }
  ShowErrorBox("second");
  // "first" must be absent here: a text goes to the innermost sink and is not passed on to the one
  // it replaced.
  EXPECT_EQ(outer.texts(), std::vector<std::string>{"second"});
}

TEST(MessageBoxTest, WithoutASinkTheTextIsOneLineOnStandardError) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows this opens a real box where a desktop exists; the end-to-end "
                  "tests check the line that a run without a desktop writes instead";
#else
  // The call returns the sink installed until now, kept so that it can be put back below;
  // otherwise later tests would run without it.
  ErrorBoxSink* tests = SetErrorBoxSink(nullptr);
  ::testing::internal::CaptureStderr();
  ShowErrorBox("No input file specified");
  std::string err = ::testing::internal::GetCapturedStderr();
  SetErrorBoxSink(tests);
  // The "Error: " in front and the line end are added to the text given.
  EXPECT_EQ(err, "Error: No input file specified\n");
#endif
}

}  // namespace
}  // namespace zanthor
