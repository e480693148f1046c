// Tests of work run in order: results handed over in the items' order, and work ahead
// that cannot be kept done again in its turn, with everything begun after it dropped.
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace zanthor {
namespace {

// What the work and the hand-overs of one RunInOrder did, in the order they did it.
struct Log {
  std::mutex lock;
  std::vector<std::string> handed;  // "3 ahead", "3 in turn", on the calling thread
  std::vector<size_t> dropped;      // results of work ahead destroyed unhanded
  void Dropped(size_t item) {
    std::lock_guard<std::mutex> guard(lock);
    dropped.push_back(item);
  }
};

// The result of one item: whether it was worked on in its turn, and whether it was
// handed over (or else dropped, which the log hears of).
struct Done {
  Done(Log& to, size_t which, bool worked) : log(to), item(which), inTurn(worked) {}
  ~Done() {
    if (!handed) log.Dropped(item);
  }
  Log& log;
  size_t item;
  bool inTurn;
  bool handed = false;
};

// Runs 6 items, `atOnce` at once; the work ahead of the items in `redone` cannot be kept.
Log& RunSix(Log& log, unsigned atOnce, std::vector<size_t> redone) {
  RunInOrder<std::unique_ptr<Done>>(
      6, atOnce, [&](size_t i, bool inTurn) { return std::make_unique<Done>(log, i, inTurn); },
      [&](size_t i, std::unique_ptr<Done> done) {
        EXPECT_EQ(done->item, i);
        const bool redo =
            !done->inTurn && std::find(redone.begin(), redone.end(), i) != redone.end();
        if (redo) return false;
        done->handed = true;
        log.handed.push_back(std::to_string(i) + (done->inTurn ? " in turn" : " ahead"));
        return true;
      });
  return log;
}

TEST(RunInOrderTest, HandsEachResultOverInTheItemsOrder) {
  Log log;
  RunSix(log, 3, {});
  EXPECT_EQ(log.handed, (std::vector<std::string>{"0 ahead", "1 ahead", "2 ahead", "3 ahead",
                                                  "4 ahead", "5 ahead"}));
  EXPECT_TRUE(log.dropped.empty());
}

TEST(RunInOrderTest, OneAtOnceIsEveryItemInItsTurn) {
  Log log;
  RunSix(log, 1, {0, 1, 2});
  EXPECT_EQ(log.handed, (std::vector<std::string>{"0 in turn", "1 in turn", "2 in turn",
                                                  "3 in turn", "4 in turn", "5 in turn"}));
  EXPECT_TRUE(log.dropped.empty());
}

TEST(RunInOrderTest, WorkAheadThatCannotBeKeptIsDoneAgainAndTheRestInTurn) {
  // When item 2's turn comes, items 3 and 4 have begun ahead: they are dropped, 2 is
  // worked on again in its turn, and so is every item after it; a second item that
  // could not be kept ahead (4) is then never ahead.
  Log log;
  RunSix(log, 3, {2, 4});
  EXPECT_EQ(log.handed, (std::vector<std::string>{"0 ahead", "1 ahead", "2 in turn", "3 in turn",
                                                  "4 in turn", "5 in turn"}));
  std::sort(log.dropped.begin(), log.dropped.end());
  EXPECT_EQ(log.dropped, (std::vector<size_t>{2, 3, 4}));
}

TEST(RunInOrderTest, WhatWorkAheadThrowsIsThrownInItsTurn) {
  std::vector<size_t> handed;
  EXPECT_THROW(RunInOrder<int>(
                   5, 3,
                   [](size_t i, bool) {
                     if (i == 2) throw std::runtime_error("item 2");
                     return static_cast<int>(i);
                   },
                   [&](size_t i, int) {
                     handed.push_back(i);
                     return true;
                   }),
               std::runtime_error);
  EXPECT_EQ(handed, (std::vector<size_t>{0, 1}));
}

}  // namespace
}  // namespace zanthor
