/*
 * Checks that file paths are built from an overridden program folder, and that setting a null
 * QString brings the real folder back.
 */
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

TEST(ProgramDir, OverrideAndRestore)
{
    const QString real = platform::ProgramDir();
    EXPECT_FALSE(real.isEmpty());
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    EXPECT_EQ(platform::ProgramFile(QStringLiteral("x.so")),
              QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/x.so"));
    platform::SetProgramDirOverride(QString());
    EXPECT_EQ(platform::ProgramDir(), real);
}
