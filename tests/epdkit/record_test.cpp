/*
 * Checks the toolkit from text to game. A line goes through EPDDecode into a record, whose
 * position then feeds the encoder, the legality and material rules, the move notation or the start
 * of a game. Decoding judges only the form of a line, so a position that no game allows can still
 * be read and is left to EPDIsLegal. Moves in notation have meaning only against a position, so
 * the game tests keep a position of their own and advance it after each appended move. A created
 * game must be released at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "epdkit/epd_game.h"
#include "epdkit/epd_record.h"
#include "epdkit/epd_rules.h"
#include "epdkit/epd_san.h"

namespace {

// The comparison is exact, so operation order, quotes and spacing must survive. An unknown opcode
// and one without operands are kept too, and so is the target e6 although no white pawn can take
// there.
TEST(EpdRecord, LinesReadBackAsTheyWereWritten) {
  const char* lines[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 bm Nf3; id \"open 1\";",
      "8/8/8/8/8/8/8/K1k5 b - - acd 12; acn 40000; acs 3; am Kb2 Kb1; ce -150; dm 3; pv Kd2 Kb1 Kc3;",
      "r3k2r/8/8/8/8/8/8/R3K2R w Kq - hmvc 7; fmvn 31; c0 \"a comment; with a semicolon\"; xyzzy 1 \"two\";",
      "4k3/8/8/8/8/8/8/4K3 w - - noop;",
  };
  for (const char* line : lines) {
    EPDRecord record;
    ASSERT_TRUE(EPDDecode(line, record)) << line;
    EXPECT_EQ(EPDEncode(record), line);
  }
}

TEST(EpdRecord, OperationsAndCountersAreFound) {
  EPDRecord record;
  // The semicolon inside the quotes must not end the operation, or c0 would lose half its text and
  // the rest would fail to parse.
  ASSERT_TRUE(EPDDecode("r3k2r/8/8/8/8/8/8/R3K2R b Kq - hmvc 7; fmvn 31; c0 \"x; y\"; bm O-O-O;", record));
  EXPECT_EQ(record.position.hmvc, 7);
  EXPECT_EQ(record.position.fmvn, 31);
  EXPECT_EQ(record.position.active, EPD_BLACK);
  EXPECT_EQ(record.position.castling, EPD_CASTLE_WK | EPD_CASTLE_BQ);
  const EPDOperation* comment = EPDFindOperation(record, "c0");
  ASSERT_NE(comment, nullptr);
  ASSERT_EQ(comment->operands.size(), 1u);
  EXPECT_EQ(comment->operands[0].text, "x; y");
  EXPECT_TRUE(comment->operands[0].quoted);
  EXPECT_EQ(EPDFindOperation(record, "pv"), nullptr);
  EXPECT_TRUE(EPDIsStandardOpcode("refcom"));
  EXPECT_FALSE(EPDIsStandardOpcode("xyzzy"));

  // A FEN line's counters become the two counter operations.
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/4K3 w - - 12 40", record));
  EXPECT_EQ(record.position.hmvc, 12);
  EXPECT_EQ(record.position.fmvn, 40);
  EXPECT_EQ(EPDEncode(record), "4k3/8/8/8/8/8/8/4K3 w - - hmvc 12; fmvn 40;");
  // Without them: 0 and 1.
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/4K3 w - -", record));
  // The record still held 12 and 40 from the line before, so this also shows that decoding
  // replaces old counters with the defaults.
  EXPECT_EQ(record.position.hmvc, 0);
  EXPECT_EQ(record.position.fmvn, 1);
}

// Each line departs from a readable record in one way. The e3 line fails because White is to move,
// so a pawn that has just advanced two squares would have left its target on the sixth rank.
TEST(EpdRecord, MalformedLinesAreRefused) {
  const char* lines[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",                      // seven ranks
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",             // nine files
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq -",             // no such man
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",             // no such colour
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KKkq -",             // a flag twice
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3",            // target behind the wrong side
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",               // three fields
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4",       // no semicolon
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"open;",  // open string
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1bm e4;",     // opcode not a mnemonic
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - hmvc x;",     // counter not a number
  };
  for (const char* line : lines) {
    EPDRecord record;
    EXPECT_FALSE(EPDDecode(line, record)) << line;
  }
}

// Every row must decode, even the illegal ones. The last row shows the difference: with Black to
// move e3 has the right form, but the pawn is still on e2, so only the legality check refuses it.
// Two knights count as enough material.
TEST(EpdRules, LegalityMateStalemateAndMaterial) {
  struct Case {
    const char* fields;
    bool legal, mate, stalemate, insufficient;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true, false, false, false},
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", true, true, false, false},
      {"7k/5Q2/6K1/8/8/8/8/8 b - -", true, false, true, false},
      {"8/8/8/8/8/2k5/8/K1B5 w - -", true, false, false, true},
      {"8/8/8/8/8/2k5/b7/K1B5 w - -", true, false, false, false},  // bishops on both colours
      {"8/8/8/8/8/2k5/1b6/K1B5 w - -", true, false, false, true},  // both on dark squares
      {"8/8/8/8/8/2k5/8/K1N1N3 w - -", true, false, false, false},
      {"8/8/8/8/8/8/8/Kk6 w - -", false, false, false, true},             // kings touching
      {"8/8/8/8/8/8/8/K7 w - -", false, false, false, true},              // no black king
      {"P7/8/8/8/8/2k5/8/K7 w - -", false, false, false, false},          // pawn on the last rank
      {"8/8/8/8/8/2k5/8/K2r4 b - -", false, false, false, false},         // side not to move in check
      {"QQQQQQQQ/QQ6/8/8/8/2k5/8/K7 w - -", false, false, false, false},  // more men than a game allows
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3", false, false, false, false},  // no pawn moved
  };
  for (const Case& c : cases) {
    EPDRecord record;
    ASSERT_TRUE(EPDDecode(c.fields, record)) << c.fields;
    EXPECT_EQ(EPDIsLegal(record.position), c.legal) << c.fields;
    // Mate, stalemate and material are not tested on illegal positions; those columns are only
    // filler there.
    if (!c.legal) continue;
    EXPECT_EQ(EPDIsCheckmate(record.position), c.mate) << c.fields;
    EXPECT_EQ(EPDIsStalemate(record.position), c.stalemate) << c.fields;
    EXPECT_EQ(EPDIsInsufficient(record.position), c.insufficient) << c.fields;
  }
}

// Each move is decoded and encoded again, so the encoder must produce the shortest unambiguous
// form with the right check or mate sign. In the queen case c3 shares its file with c1 and its
// rank with e3, so neither file nor rank alone would do.
TEST(EpdSan, EncodingAndDecodingFollowThePgnRules) {
  struct Case {
    const char* fields;
    const char* san;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Nf3"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b8=Q+"},
      {"4k3/8/8/8/8/8/8/R4RK1 w - -", "Rad1"},      // file tells the rooks apart
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", "R1a3"},      // rank does
      {"k7/8/8/8/8/2Q1Q3/8/2Q1K3 w - -", "Qc3d2"},  // both are needed
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "Ra8#"},
  };
  for (const Case& c : cases) {
    EPDRecord record;
    ASSERT_TRUE(EPDDecode(c.fields, record));
    EPDMove move;
    ASSERT_TRUE(EPDDecodeSan(record.position, c.san, move)) << c.san;
    EXPECT_EQ(EPDEncodeSan(record.position, move), c.san);
  }
  EPDPosition pos;
  EPDSetInitial(pos);
  EPDMove move;
  EXPECT_TRUE(EPDDecodeSan(pos, "Ngf3", move));  // more than needed is accepted
  EXPECT_TRUE(EPDDecodeSan(pos, "e4!?", move));
  // These cover an empty string, blocked moves, a capture of nothing, missing or doubled squares
  // and a pawn too far from promotion. Failure must be reported by the return value.
  for (const char* bad : {"", "e5", "Nf4", "Ke2", "O-O", "xe4", "e4e5", "Qd1d1", "exd3", "e8=Q"}) {
    EXPECT_FALSE(EPDDecodeSan(pos, bad, move)) << bad;
  }
  EPDRecord record;
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/R4RK1 w - -", record));
  // An ambiguous move is refused rather than settled by picking a rook; the table above shows that
  // Rad1 is accepted.
  EXPECT_FALSE(EPDDecodeSan(record.position, "Rd1", move));  // two rooks reach d1
}

// Roster tags that were never set are still written, with empty values. The result field supplies
// only the closing 1-0 of the movetext, so the Result tag stays empty here. Quotes inside a value
// are escaped with a backslash.
TEST(EpdGame, PgnOfAGameWithRosterAndResult) {
  EPDGame* game = EPDGameCreate();
  EPDGameSetTag(*game, EPDRosterIndex("White"), "A \"quoted\" name");
  game->result = EPD_RESULT_WHITE_WINS;
  EPDPosition pos = game->start;
  // The text is decoded against pos, so pos must advance after every append or the next move would
  // be read for the wrong side.
  for (const char* san : {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"}) {
    EPDMove move;
    ASSERT_TRUE(EPDDecodeSan(pos, san, move)) << san;
    EPDGameAppend(*game, move);
    EPDExecuteUpdate(pos, move);
  }
  EXPECT_EQ(
      EPDGameToPgn(*game),
      "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n[White \"A \\\"quoted\\\" name\"]\n[Black \"\"]\n"
      "[Result \"\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n\n");
  // Tag names are matched with their case; -1 means not found.
  EXPECT_EQ(EPDRosterIndex("white"), -1);
  EPDGameRelease(game);
}

// A start other than the initial position must add SetUp and FEN tags. Black moves first at move
// 12, hence the opening "12... ", and the half-move counter missing from the record appears in the
// FEN as 0. Forty half-moves make the movetext long enough to wrap.
TEST(EpdGame, LongGamesWrapAndSetUpsAreNamed) {
  EPDGame* game = EPDGameCreate();
  EPDRecord record;
  ASSERT_TRUE(EPDDecode("4k3/8/8/8/8/8/8/R3K3 b - - fmvn 12;", record));
  game->start = record.position;
  EPDPosition pos = game->start;
  for (int i = 0; i < 40; i++) {
    EPDMoveList list;
    EPDGenerateLegal(pos, list);
    EPDGameAppend(*game, list.moves[0]);
    EPDExecuteUpdate(pos, list.moves[0]);
  }
  const std::string pgn = EPDGameToPgn(*game);
  EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/R3K3 b - - 0 12\"]\n\n12... "), std::string::npos)
      << pgn;
  // The first blank line ends the tags, so only movetext is measured. The length leaves out the
  // newline, and the closing blank line counts as 0.
  size_t start = pgn.find("\n\n") + 2;
  while (start < pgn.size()) {
    const size_t end = pgn.find('\n', start);
    EXPECT_LE(end - start, 79u);
    start = end + 1;
  }
  EPDGameRelease(game);
}

}  // namespace
