// BlockTest.cpp: the "SYMBOLE" and "SURVOL" commands: the reference follows
// the cursor and stays where the click put it; a run ended without a click
// leaves the drawing unchanged; from the strip no block is given and
// nothing is placed.
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Block.h"

namespace {

using namespace apptest;

class Symbol : public CommandsTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void AddEntities(LcHandle) override
    {
        symbol = lcDrwAddBlock(V->GetDrawing(), QStringLiteral("ARBRE"), 0, 0);
        lcBlockAddCircle(symbol, 0, 0, 2);
    }
    ccBlock* Start(int32_t id, LcHandle block) { return static_cast<ccBlock*>(Run(id, int32_t(block))); }
    std::vector<LcHandle> References() const { return Live(105); }

    LcHandle symbol = 0;
};

TEST_P(Symbol, FollowsTheCursorAndStaysAtTheClick)
{
    ccBlock* command = Start(GetParam(), symbol);
    ASSERT_EQ(Running(), command->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Placez le symbole"));
    EXPECT_EQ(lcPropGetInt(command->Handle, 5117), 18);
    ASSERT_EQ(References().size(), 1u);
    const cBlockRef reference(References().front());
    EXPECT_EQ(reference.GetRefBlock(), symbol);
    const double tolerance = 2 * PixelSize();
    Move(ToPixels(30, 60) + QPoint(5, 5)); // a move to where the cursor already is never comes
    Move(ToPixels(30, 60));
    EXPECT_NEAR(reference.GetX(), 30, tolerance);
    EXPECT_NEAR(reference.GetY(), 60, tolerance);
    Move(ToPixels(70, 20));
    EXPECT_NEAR(reference.GetX(), 70, tolerance);
    EXPECT_NEAR(reference.GetY(), 20, tolerance);
    Click(ToPixels(40, 25));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(command->Placed, 1);
    ASSERT_EQ(References().size(), 1u);
    EXPECT_NEAR(reference.GetX(), 40, tolerance);
    EXPECT_NEAR(reference.GetY(), 25, tolerance);
}

TEST_P(Symbol, NoClickLeavesTheDrawingUnchanged)
{
    ccBlock* command = Start(GetParam(), symbol);
    Move(ToPixels(30, 60));
    Escape();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(References().empty());
    EXPECT_EQ(command->Reference.GetHandle(), 0u);
    // A right click ends the same way.
    Start(GetParam(), symbol);
    Click(ToPixels(30, 60), Qt::RightButton);
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(References().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, Symbol, ::testing::Values(30007, 30008),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::string(info.param == 30007 ? "SYMBOLE" : "SURVOL");
                         });

TEST_F(Symbol, FromTheStripNothingIsPlaced)
{
    Type(QStringLiteral("SYMBOLE"));
    ASSERT_EQ(Running(), Command(30007)->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Placez le symbole"));
    Move(ToPixels(30, 60));
    Click(ToPixels(40, 25));
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(References().empty());
}

} // namespace
