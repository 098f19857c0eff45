#pragma once
// Controls.h: small pieces the selection dialog and the import filter
// window share: an edit that upper-cases what is typed, the object name of
// a control, and the file part of a path.
#include <QString>
#include <QValidator>

namespace selection {

// Typed or pasted text is upper-cased as it comes in.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// The control with its object name, by which tests find it.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The part of a "/" path after its last "/" (the whole text without one).
inline QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace selection
