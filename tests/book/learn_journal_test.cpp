// A learning update goes to its journal before its binary file, and an update
// that was stopped half-way is carried out from its redo file exactly once.
#include "book/learn_journal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "book/book_test_support.h"

namespace {

struct Files {
  TestFolder folder;
  LearnTarget target{};
  Files(const char* binary_mode) {
    folder.Write("learn.lrn", "position\n");
    folder.Write("learn.bin", std::string(16, '\0'));
    target.journal = std::fopen(folder.File("learn.lrn").c_str(), "a+");
    target.binary = std::fopen(folder.File("learn.bin").c_str(), binary_mode);
    target.redo_path = folder.File("learn.bin.redo");
  }
  ~Files() {
    std::fclose(target.journal);
    std::fclose(target.binary);
  }
  void Reopen(const char* binary_mode) {
    std::fclose(target.binary);
    target.binary = std::fopen(folder.File("learn.bin").c_str(), binary_mode);
  }
};

LearnUpdate AnUpdate(const std::string& progress_path) {
  LearnUpdate update;
  update.journal_text = "[White \"x\"]\nsetboard 8/8/8/8/8/8/8/K6k/ w \n{-500 0 300}\n";
  const unsigned char entry[4] = {1, 2, 3, 4};
  update.Put(4, entry, sizeof entry);
  const unsigned char again[4] = {5, 6, 7, 8};
  update.Put(4, again, sizeof again);  // the later bytes at the same place stand
  update.Put(12, entry, 2);
  update.progress_path = progress_path;
  update.progress_text = "done 2\n";
  return update;
}

const std::string kJournalAfter = "position\n[White \"x\"]\nsetboard 8/8/8/8/8/8/8/K6k/ w \n{-500 0 300}\n";
const std::string kBinaryAfter = std::string("\0\0\0\0\5\6\7\10\0\0\0\0\1\2\0\0", 16);

TEST(LearnJournal, TheJournalTakesTheUpdateBeforeTheBinaryAndARedoFinishesIt) {
  // A binary that cannot be written stands for a run stopped after its journal.
  Files files("rb");
  const LearnUpdate update = AnUpdate(files.folder.File("learn.bin.import"));
  EXPECT_EQ(CommitLearnUpdate(files.target, update), LEARN_BINARY_FAILED);
  EXPECT_EQ(files.folder.Read("learn.lrn"), kJournalAfter);
  EXPECT_EQ(files.folder.Read("learn.bin"), std::string(16, '\0'));
  EXPECT_FALSE(files.folder.Read("learn.bin.redo").empty());
  EXPECT_TRUE(files.folder.Read("learn.bin.import").empty());
  // The next run finishes it: the journal keeps one copy of the record.
  files.Reopen("rb+");
  EXPECT_TRUE(RecoverLearnUpdate(files.target));
  EXPECT_EQ(files.folder.Read("learn.lrn"), kJournalAfter);
  EXPECT_EQ(files.folder.Read("learn.bin"), kBinaryAfter);
  EXPECT_EQ(files.folder.Read("learn.bin.import"), "done 2\n");
  EXPECT_EQ(access(files.folder.File("learn.bin.redo").c_str(), F_OK), -1);
  EXPECT_FALSE(RecoverLearnUpdate(files.target));
}

TEST(LearnJournal, ARecordCutShortInTheJournalIsWrittenWholeOnce) {
  Files files("rb");
  const LearnUpdate update = AnUpdate("");
  ASSERT_EQ(CommitLearnUpdate(files.target, update), LEARN_BINARY_FAILED);
  // As a kill in the middle of the journal's write leaves it: part of the record.
  ASSERT_EQ(truncate(files.folder.File("learn.lrn").c_str(), 20), 0);
  files.Reopen("rb+");
  EXPECT_TRUE(RecoverLearnUpdate(files.target));
  EXPECT_EQ(files.folder.Read("learn.lrn"), kJournalAfter);
  EXPECT_EQ(files.folder.Read("learn.bin"), kBinaryAfter);
  // A later update follows the whole record.
  EXPECT_EQ(CommitLearnUpdate(files.target, update), LEARN_COMMITTED);
  EXPECT_EQ(files.folder.Read("learn.lrn"), kJournalAfter + update.journal_text);
}

}  // namespace
