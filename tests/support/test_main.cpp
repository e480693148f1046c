// The test programs' main: every error box shown in a test is recorded, never opened.
#include <gtest/gtest.h>

#include "support/error_boxes.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zanthor::testing::ErrorBoxRecorder boxes;
  return RUN_ALL_TESTS();
}
