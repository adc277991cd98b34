// The game window's message text (layout, escapes, glyphs appearing one by
// one with their shadow) and its input polling and queries.
#include <gtest/gtest.h>

#include "GameWindowFixture.h"

using tovantest::GameWindow;
using testsupport::PushKey;

// --- Message text -----------------------------------------------------------------

TEST_F(GameWindow, SizeAndDelayEscapesApplyToTheTextAndTheFirstGlyphWaitsTheOldDelay) {
    gw->SetMessagePos(10, 20);
    gw->SetMessage("\\s18\\w02AB\\nC");
    ASSERT_EQ(gw->GlyphCount(), 3);
    const TMessageGlyph& a = gw->Glyph(0);
    const TMessageGlyph& b = gw->Glyph(1);
    const TMessageGlyph& c = gw->Glyph(2);
    EXPECT_EQ(a.Code, 'A' * 256);
    EXPECT_EQ(a.Size, 18);
    EXPECT_EQ(b.Size, 18);
    EXPECT_EQ(a.Delay, 5);  // the frames per glyph held before the text
    EXPECT_EQ(b.Delay, 7);
    EXPECT_EQ(c.Delay, 9);
    EXPECT_EQ(a.X, 10);
    EXPECT_EQ(a.Y, 20);
    EXPECT_EQ(b.X, 10 + 8 * 120 / 100);
    EXPECT_EQ(c.X, 10);
    EXPECT_EQ(c.Y, 20 + 18 + 18 / 4);
    EXPECT_EQ(gw->FMessageAllShown, 0);

    // Drawn after their delays, each with a black shadow one pixel down
    // and right, then in white.
    for (int i = 0; i < 5; ++i) gw->DrawMessage();
    EXPECT_TRUE(text.All().empty());
    gw->DrawMessage();
    ASSERT_EQ(text.All().size(), 2u);
    EXPECT_EQ(text.All()[0].text, "A");
    EXPECT_EQ(text.All()[0].x, 11);
    EXPECT_EQ(text.All()[0].y, 21);
    EXPECT_EQ(text.All()[0].colour, 0x000000u);
    EXPECT_EQ(text.All()[1].x, 10);
    EXPECT_EQ(text.All()[1].colour, 0xFFFFFFu);
    EXPECT_EQ(text.All()[1].height, 18);
    EXPECT_EQ(gw->FMessageAllShown, 0);
    for (int i = 0; i < 4; ++i) gw->DrawMessage();
    EXPECT_EQ(gw->FMessageAllShown, -1);
    // Every drawn glyph stays until the message is cleared.
    text.Clear();
    gw->DrawMessage();
    EXPECT_EQ(text.Texts(), (std::vector<std::string>{"A", "A", "B", "B", "C", "C"}));
    gw->ClearMessage();
    text.Clear();
    gw->DrawMessage();
    EXPECT_TRUE(text.All().empty());
    EXPECT_EQ(gw->GlyphCount(), 0);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GameWindow, ALoneSpaceMakesNoGlyphAndLeavesTheShownFlag) {
    gw->SetMessage(" ");
    EXPECT_EQ(gw->GlyphCount(), 0);
    EXPECT_EQ(gw->FMessageAllShown, -1);
    gw->SetMessage("A");
    gw->SetMessage(" ");
    EXPECT_EQ(gw->GlyphCount(), 1);
    EXPECT_EQ(gw->FMessageAllShown, 0);
    // A space moves on by half the size and one glyph's delay; each
    // message starts at the origin again.
    gw->ClearMessage();
    gw->SetMessage("A B");
    ASSERT_EQ(gw->GlyphCount(), 2);
    EXPECT_EQ(gw->Glyph(1).X, 9 + 8);
    EXPECT_EQ(gw->Glyph(1).Delay, 15);
    gw->SetMessage("C");
    EXPECT_EQ(gw->Glyph(2).X, 0);
    gw->ShowAllMessage();
    EXPECT_EQ(gw->FMessageAllShown, -1);
    gw->DrawMessage();
    EXPECT_EQ(text.All().size(), 6u);
}

TEST_F(GameWindow, OnlyShiftJisLeadBytesTakeTheNextByte) {
    gw->SetMessage("ｱBあ");
    ASSERT_EQ(gw->GlyphCount(), 3);
    EXPECT_EQ(gw->Glyph(0).Code, 0xB100);
    EXPECT_EQ(gw->Glyph(1).Code, 'B' * 256);
    EXPECT_EQ(gw->Glyph(2).Code, 0x82A0);
    EXPECT_EQ(gw->Glyph(2).X - gw->Glyph(1).X, 9);  // after one byte of advance
    gw->ShowAllMessage();
    gw->DrawMessage();
    EXPECT_EQ(text.Texts(), (std::vector<std::string>{"\xB1", "\xB1", "B", "B", "あ", "あ"}));
}

TEST_F(GameWindow, GlyphsPast2000AreDropped) {
    gw->SetMessage(std::string(2100, 'A'));
    EXPECT_EQ(gw->GlyphCount(), 2000);
    gw->SetMessage("B");
    EXPECT_EQ(gw->GlyphCount(), 2000);
    gw->ShowAllMessage();
    gw->DrawMessage();
    EXPECT_EQ(text.All().size(), 4000u);
}

TEST_F(GameWindow, ALetterInAnEscapeNumberWarnsAndCountsAsZeroWithoutStopping) {
    gw->SetMessage("\\s1xA\\wz9BC");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"数値コマンドに文字列があります 1x",
                                                    "数値コマンドに文字列があります z9"}));
    EXPECT_FALSE(gw->Stopped());
    ASSERT_EQ(gw->GlyphCount(), 3);
    EXPECT_EQ(gw->Glyph(0).Size, 0);
    EXPECT_EQ(gw->Glyph(1).Delay, 10);
    EXPECT_EQ(gw->Glyph(2).Delay, 10);  // frames per glyph 0 after B
    EXPECT_EQ(gw->ReadEscapeNumber("ab0123", 3, 4), 123);
    EXPECT_EQ(gw->ReadEscapeNumber("99", 2, 5), 9);  // cut at the text's end
}

TEST_F(GameWindow, FaceAndBoldEscapesAndUnknownEscapesSkipFourCharacters) {
    gw->SetMessage("\\bx1\\fo1A\\b.0\\f-0\\q12B");
    ASSERT_EQ(gw->GlyphCount(), 2);
    EXPECT_EQ(gw->Glyph(0).Bold, -1);
    EXPECT_EQ(gw->Glyph(0).Face, 1);
    EXPECT_EQ(gw->Glyph(1).Bold, 0);
    EXPECT_EQ(gw->Glyph(1).Face, 0);
    EXPECT_EQ(gw->Glyph(1).Code, 'B' * 256);
}

TEST_F(GameWindow, TheMessageIsDrawnOverEveryFrameAfterTheDisplayList) {
    ToTitle();
    text.fillCells = true;
    gw->SetMessagePos(100, 100);
    gw->SetMessage("\\w00A");
    gw->ShowAllMessage();
    auto shot = Compose([&] { gw->PutLine(90, 104, 130, 104, 1, 255, 0, 0, 255); });
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(At(shot, 100, 104), 255);  // the white glyph over the red line
    EXPECT_EQ(At(shot, 108, 104), 0);    // its shadow's last column, in black
    EXPECT_EQ(At(shot, 120, 104), NearestPaletteIndex(gw->PaletteTable(), 255, 0, 0));
}

// --- Input ------------------------------------------------------------------------

TEST_F(GameWindow, TrigAAnswersOnceAPressAlsoForATapBetweenTwoPolls) {
    // A key held since before the first query does not trigger.
    PushKey(SDL_SCANCODE_Z, true);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), 0);
    PushKey(SDL_SCANCODE_Z, false);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), 0);
    PushKey(SDL_SCANCODE_Z, true);
    gw->PollInput();
    EXPECT_EQ(gw->FA, -1);
    EXPECT_EQ(gw->TrigA(), -1);
    EXPECT_EQ(gw->TrigA(), 0);  // the counter moves at every call
    for (int i = 0; i < 3; ++i) {
        gw->PollInput();
        EXPECT_EQ(gw->TrigA(), 0) << "held " << i;
    }
    PushKey(SDL_SCANCODE_Z, false);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), 0);
    PushKey(SDL_SCANCODE_SPACE, true);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), -1);
    PushKey(SDL_SCANCODE_SPACE, false);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), 0);
    // Pressed and released between two polls: the press still counts.
    PushKey(SDL_SCANCODE_Z, true);
    PushKey(SDL_SCANCODE_Z, false);
    gw->PollInput();
    EXPECT_EQ(gw->TrigA(), -1);
    // B likewise, on Return, X, Ctrl or the right button.
    gw->PollInput();
    EXPECT_EQ(gw->TrigB(), 0);
    PushKey(SDL_SCANCODE_RETURN, true);
    gw->PollInput();
    EXPECT_EQ(gw->FB, -1);
    EXPECT_EQ(gw->TrigB(), -1);
    PushKey(SDL_SCANCODE_RETURN, false);
    testsupport::PushMouseButton(SDL_BUTTON_LEFT, true);
    gw->PollInput();
    EXPECT_EQ(gw->FLButton, -1);
    EXPECT_EQ(gw->FA, -1);
    testsupport::PushMouseButton(SDL_BUTTON_LEFT, false);
}

TEST_F(GameWindow, GetDir9CombinesTheArrowsAndAsksTheDiagonalKeysAtTheCall) {
    EXPECT_EQ(gw->GetDir9(), 0);
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_DOWN, true);
    gw->PollInput();
    EXPECT_EQ(gw->GetDir9(), 1);
    PushKey(SDL_SCANCODE_LEFT, false);
    PushKey(SDL_SCANCODE_DOWN, false);
    PushKey(SDL_SCANCODE_KP_8, true);
    PushKey(SDL_SCANCODE_RIGHT, true);
    gw->PollInput();
    EXPECT_EQ(gw->GetDir9(), 9);
    PushKey(SDL_SCANCODE_KP_7, true);
    EXPECT_EQ(gw->GetDir9(), 7);  // asked at the call, before any poll
    PushKey(SDL_SCANCODE_KP_7, false);
    PushKey(SDL_SCANCODE_KP_8, false);
    PushKey(SDL_SCANCODE_RIGHT, false);
    gw->PollInput();
    gw->PollInput();
    EXPECT_EQ(gw->GetDir9(), 0);
}

TEST_F(GameWindow, GetLastDirGivesTheDirectionPressedMostRecentlyAmongThoseHeld) {
    PushKey(SDL_SCANCODE_UP, true);
    for (int i = 0; i < 7; ++i) gw->PollInput();
    EXPECT_EQ(gw->GetLastDir(), 8);
    PushKey(SDL_SCANCODE_LEFT, true);
    for (int i = 0; i < 3; ++i) gw->PollInput();
    EXPECT_EQ(gw->GetLastDir(), 4);  // up held 10 frames, left 3
    PushKey(SDL_SCANCODE_LEFT, false);
    gw->PollInput();
    EXPECT_EQ(gw->GetLastDir(), 8);
    PushKey(SDL_SCANCODE_UP, false);
    gw->PollInput();
    EXPECT_EQ(gw->GetLastDir(), 0);
    // Pressed in the same frame: the earlier in the order down, up, left,
    // right wins.
    PushKey(SDL_SCANCODE_RIGHT, true);
    PushKey(SDL_SCANCODE_DOWN, true);
    gw->PollInput();
    EXPECT_EQ(gw->GetLastDir(), 2);
    PushKey(SDL_SCANCODE_RIGHT, false);
    PushKey(SDL_SCANCODE_DOWN, false);
}

TEST_F(GameWindow, TheFrameLoopPollsTheInputBeforeTheJob) {
    ToTitle();
    int seen = 0;
    frame = 0;
    job = [&](int f) {
        if (f == 0) seen = gw->TrigA();
    };
    gw->TrigA();  // released: the counter starts again
    PushKey(SDL_SCANCODE_LSHIFT, true);
    Tick();
    PushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(seen, -1);
}
