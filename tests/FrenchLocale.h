#pragma once
// FrenchLocale.h: a scope under the French locale, for the C library
// (LC_ALL=fr_FR.UTF-8: decimal comma) and for Qt's default locale; both
// come back when the scope ends.
#include <QLocale>

#include <clocale>
#include <string>

class FrenchLocale {
public:
    FrenchLocale() : previous_(std::setlocale(LC_ALL, nullptr)), previousQt_(QLocale())
    {
        active_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    ~FrenchLocale()
    {
        std::setlocale(LC_ALL, previous_.c_str());
        QLocale::setDefault(previousQt_);
    }
    FrenchLocale(const FrenchLocale&) = delete;
    FrenchLocale& operator=(const FrenchLocale&) = delete;

    // False when the system has no French locale (scripts_common.sh makes it).
    bool Active() const { return active_; }

private:
    std::string previous_;
    QLocale previousQt_;
    bool active_ = false;
};
