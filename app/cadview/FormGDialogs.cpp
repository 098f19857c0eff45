// FormGDialogs.cpp: the input dialogs of the CAD view window that the
// surveying command calls: a panel of the caller's (AskPanel), a number
// (AskNumber), and the abscissa and ordinate of panAbsOrd
// (AskAbscissaOrdinate), each asked again until it reads as a number.
#include "app/cadview/FormG.h"
#include "app/cadview/InputDialogs.h"

#include "drawing/common/Utilities.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Numbers typed into this window's dialogs that are no number.
constexpr double kNoNumber = 9e99;

} // namespace

// The widgets made here belong to this window, directly or through panAbsOrd, so Qt frees them
// with it. Call this before the Ask methods below, which use these pointers without testing them.
void TFormG::BuildDialogs()
{
    InputStandard = new cInputDialog(this);
    InputStandard->setObjectName(QStringLiteral("InputStandard"));
    Inp = new cInputDialog(this);
    Inp->setObjectName(QStringLiteral("Inp"));
    tdFermer = new cInputDialog(this);
    tdFermer->setObjectName(QStringLiteral("tdFermer"));
    tdFermer->setWindowTitle(QStringLiteral("Fermer"));
    tdFermer->Content->setText(QStringLiteral("Le dessin a été modifié. Voulez-vous le sauvegarder ?"));
    InpEdit = new QLineEdit(this);
    InpEdit->setObjectName(QStringLiteral("InpEdit"));
    // Hidden until AskNumber hands it to Inp->Run; otherwise it would appear on the window itself
    // when the window is shown.
    InpEdit->hide();

    panAbsOrd = new QWidget(this);
    panAbsOrd->setObjectName(QStringLiteral("panAbsOrd"));
    auto* form = new QFormLayout(panAbsOrd);
    aeAbs = new QLineEdit(QStringLiteral("0.000"), panAbsOrd);
    aeAbs->setObjectName(QStringLiteral("aeAbs"));
    aeOrd = new QLineEdit(QStringLiteral("0.000"), panAbsOrd);
    aeOrd->setObjectName(QStringLiteral("aeOrd"));
    form->addRow(QStringLiteral("Abscisse "), aeAbs);
    form->addRow(QStringLiteral("Ordonée "), aeOrd);
    panAbsOrd->hide();
}

int TFormG::AskPanel(QWidget* panel, const QString& title, const QString& content)
{
    return InputStandard->Run(title, content, panel);
}

// The result value is set to the initial number first, so a dialog left with 2 hands that number
// back; only an entry that reads as a number replaces it.
int TFormG::AskNumber(const QString& title, const QString& content, int decimals, double& value, double initial)
{
    value = initial;
    InpEdit->setText(FormatNumber(decimals, 0, initial));
    int result = 0;
    for (;;) {
        InpEdit->selectAll();
        result = Inp->Run(title, content, InpEdit);
        if (result == 2)
            break;
        // Any result but 1 and 2 opens the dialog again with the text as it stands, without a
        // message.
        if (result != 1)
            continue;
        const double typed = ReadTypedNumber(InpEdit->text(), kNoNumber);
        // The exact comparison holds because ReadTypedNumber is given this same constant for a
        // text it cannot read.
        if (typed != kNoNumber) {
            value = typed;
            break;
        }
        ShowInfo(QStringLiteral("Entrez une valeur numérique !"));
    }
    return result;
}

// The two locals serve the check alone: the fields keep their text, and the caller gets the values
// by calling AbscissaOrdinate itself.
int TFormG::AskAbscissaOrdinate(const QString& title, const QString& content)
{
    int result = 0;
    double abscissa = 0, ordinate = 0;
    for (;;) {
        result = AskPanel(panAbsOrd, title, content);
        // On a result other than 1 the fields are not read, so wrong text in them does not hold
        // the user in the loop.
        if (result != 1 || AbscissaOrdinate(abscissa, ordinate))
            break;
        ShowInfo(QStringLiteral("Entrez une valeur numérique !"));
    }
    return result;
}

bool TFormG::AbscissaOrdinate(double& abscissa, double& ordinate) const
{
    const double typedAbscissa = ReadTypedNumber(aeAbs->text(), kNoNumber);
    const double typedOrdinate = ReadTypedNumber(aeOrd->text(), kNoNumber);
    if (typedAbscissa == kNoNumber || typedOrdinate == kNoNumber)
        return false;
    // Written once both texts have been read: on false the caller's two variables are unchanged.
    abscissa = typedAbscissa;
    ordinate = typedOrdinate;
    return true;
}
