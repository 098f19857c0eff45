// NumberLocaleTest.cpp: numbers written as texts (support files, text
// properties) are read with "." under a user locale whose decimal separator
// is ",".
#include "EngineFixture.h"

#include "engine/model/Value.h"

#include <clocale>
#include <string>

using namespace enginetest;

namespace {

// Switches LC_NUMERIC to the French locale for the test's life (as a client
// of the library that keeps the user's environment has it).
class CommaLocale {
public:
    CommaLocale()
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        active_ = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

class NumberLocale : public EngineTest {};

TEST_F(NumberLocale, RealTextsReadWithAPointUnderACommaLocale)
{
    const CommaLocale french;
    if (!french.Active())
        GTEST_SKIP() << "no French locale on this machine";
    double value = 0;
    ASSERT_TRUE(engine::ParseReal(QStringLiteral("0.5"), value));
    EXPECT_EQ(value, 0.5);
    ASSERT_TRUE(engine::ParseReal(QStringLiteral(" -12.25e1 "), value));
    EXPECT_EQ(value, -122.5);
    EXPECT_FALSE(engine::ParseReal(QStringLiteral("0,5"), value)) << "a comma is no decimal separator";

    const LcHandle circle = lcBlockAddCircle(model, 0, 0, 1);
    ASSERT_NE(circle, 0u);
    lcPropPutStr(circle, 3204, QStringLiteral("2.5"));
    EXPECT_EQ(lcPropGetFloat(circle, 3204), 2.5) << "a radius written as text";
}

} // namespace
