#pragma once
// ExportRunStarts.h: the shapefile and SQL exports started as a user starts
// them, for the tests that try commands while a run goes on. The fixture
// has the main window (main), the scripted boxes (messages) and file
// dialogs (dialogs), and the folder the run writes in (Out()).
#include "app/mainwindow/MainForm.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace apptest {

template <class Fixture>
void StartShapeRun(Fixture& t)
{
    t.main->tShape->trigger();
    auto* window = qobject_cast<TFSHP*>(ShapeInstance.data());
    ASSERT_NE(window, nullptr);
    window->aeDir->setText(t.Out());
    t.messages.Answer(platform::mrYes);
    window->TransSHP->click();
}

template <class Fixture>
void StartSqlRun(Fixture& t)
{
    t.main->tWKT->trigger();
    auto* window = qobject_cast<TFWKT*>(SqlInstance.data());
    ASSERT_NE(window, nullptr);
    window->aeDir->setText(t.Out());
    t.dialogs.Choose(t.Out() + QStringLiteral("/run.sql"));
    t.messages.Answer(platform::mrYes);
    window->TransWKT->click();
}

} // namespace apptest
