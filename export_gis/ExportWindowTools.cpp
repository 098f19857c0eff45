// ExportWindowTools.cpp: pieces shared by the export windows.
#include "export_gis/ExportWindowTools.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Selection.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>

namespace exportwindow {

namespace {
// The property that marks a window shown again after a change of its flags.
constexpr const char* kReshowing = "ExportWindowReshowing";

// Calls its action on a click of the left button in the watched field.
class cClickFilter : public QObject {
public:
    cClickFilter(QWidget* field, std::function<void()> action) : QObject(field), Action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Action;
};
} // namespace

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QString WithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

stTranslationTab BuildTranslationTab(QTabWidget* tabs)
{
    stTranslationTab t;
    t.TabSheet1 = Named(new QWidget(tabs), "TabSheet1");
    QWidget* tab = t.TabSheet1;
    tabs->addTab(tab, QStringLiteral("Translation"));
    auto* layout = new QGridLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Emprise du dessin en cours"), tab), 0, 0, 1, 2);
    t.lXMin = Named(new QLabel(QStringLiteral("X mini : "), tab), "lXMin");
    t.lYMin = Named(new QLabel(QStringLiteral("Y mini : "), tab), "lYMin");
    t.lXMax = Named(new QLabel(QStringLiteral("X maxi : "), tab), "lXMax");
    t.lYMax = Named(new QLabel(QStringLiteral("Y maxi : "), tab), "lYMax");
    layout->addWidget(t.lXMin, 1, 0);
    layout->addWidget(t.lYMin, 1, 1);
    layout->addWidget(t.lXMax, 2, 0);
    layout->addWidget(t.lYMax, 2, 1);
    t.edTransX = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransX");
    t.edTransY = Named(new QLineEdit(QStringLiteral("0.00"), tab), "edTransY");
    // Signed decimals with two decimals at most, "." or "," whatever the
    // locale (the offsets are read with either).
    for (QLineEdit* edit : {t.edTransX, t.edTransY})
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9]*([.,][0-9]{0,2})?")), edit));
    layout->addWidget(new QLabel(QStringLiteral("Translation en X "), tab), 3, 0);
    layout->addWidget(t.edTransX, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Translation en Y "), tab), 4, 0);
    layout->addWidget(t.edTransY, 4, 1);
    t.Button5 = NewButton(tab, "Button5", QStringLiteral("Ok"));
    t.Button6 = NewButton(tab, "Button6", QStringLiteral("Annuler"));
    layout->addWidget(t.Button5, 5, 0);
    layout->addWidget(t.Button6, 5, 1);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(2, 1);
    return t;
}

void AddFolderRow(QWidget* page, QBoxLayout* layout, QLineEdit*& aeDir, QToolButton*& aeDirButton)
{
    auto* folder = new QHBoxLayout;
    aeDir = Named(new QLineEdit(page), "aeDir");
    aeDirButton = Named(new QToolButton(page), "aeDirButton");
    aeDirButton->setText(QStringLiteral("..."));
    aeDirButton->setToolTip(QStringLiteral("Sélection du répertoire destination"));
    folder->addWidget(new QLabel(QStringLiteral("Répertoire "), page));
    folder->addWidget(aeDir, 1);
    folder->addWidget(aeDirButton);
    layout->addLayout(folder);
}

void AddMainButtons(QWidget* page, QBoxLayout* layout, QPushButton*& Button1, QPushButton*& Button3,
                    QPushButton** bEnregistre, QPushButton*& BitBtn1, QPushButton*& transfer,
                    const char* transferName)
{
    auto* buttons = new QHBoxLayout;
    Button1 = NewButton(page, "Button1", QStringLiteral("&Sauve Défaut"));
    Button3 = NewButton(page, "Button3", QStringLiteral("Charge Défaut"));
    if (bEnregistre) {
        *bEnregistre = NewButton(page, "bEnregistre", QStringLiteral("Enregistrer Comme Modèle"));
        (*bEnregistre)->setVisible(false);
    }
    BitBtn1 = NewButton(page, "BitBtn1", QStringLiteral("&Fermer"));
    transfer = NewButton(page, transferName, QStringLiteral("Transfert"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    if (bEnregistre)
        buttons->addWidget(*bEnregistre);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(transfer);
    layout->addLayout(buttons);
}

void AddTableFileRow(QWidget* page, QBoxLayout* layout, const QString& caption, const QString& pattern,
                     QLineEdit*& OpenTbl, QToolButton*& OpenTblButton)
{
    auto* file = new QHBoxLayout;
    OpenTbl = Named(new QLineEdit(pattern, page), "OpenTbl");
    OpenTblButton = Named(new QToolButton(page), "OpenTblButton");
    OpenTblButton->setText(QStringLiteral("..."));
    file->addWidget(new QLabel(caption, page));
    file->addWidget(OpenTbl, 1);
    file->addWidget(OpenTblButton);
    layout->addLayout(file);
}

void AddNameOptionsRow(QWidget* page, QBoxLayout* layout, QCheckBox*& ckUnderline, QCheckBox*& ckNomAuto)
{
    auto* options = new QHBoxLayout;
    ckUnderline = NewBox(page, "ckUnderline", QStringLiteral("Insère des '_' à la place des espaces"));
    ckNomAuto = NewBox(page, "ckNomAuto", QStringLiteral("Automatique"));
    options->addWidget(ckUnderline);
    options->addWidget(ckNomAuto);
    options->addStretch(1);
    layout->addLayout(options);
}

void AddTableButtons(QWidget* page, QBoxLayout* layout, const QString& applyCaption, QPushButton*& Button4,
                     QPushButton*& Button2, QPushButton*& BitBtn2)
{
    auto* buttons = new QHBoxLayout;
    Button4 = NewButton(page, "Button4", QStringLiteral("&Sauve table"));
    Button2 = NewButton(page, "Button2", applyCaption);
    BitBtn2 = NewButton(page, "BitBtn2", QStringLiteral("Annuler"));
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    buttons->addWidget(Button2);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
}

void TranslateDrawing(double dx, double dy)
{
    if (!V)
        return;
    const LcHandle model = V->GetModelSpace();
    cSelect all;
    all.SelectBlock(model, 0, false, false);
    // The engine moves its selection: the gathered entities are selected,
    // moved, and unselected again.
    for (int32_t i = 0; i < all.Count(); ++i)
        lcBlockSelectEnt(model, all.Item(i), 1);
    lcBlockSelMove(model, dx, dy, 0, 0);
    lcBlockUnselect(model);
    all.Clear();
    V->ZoomExtents();
}

void ShowViewExtents(QLabel* xMin, QLabel* yMin, QLabel* xMax, QLabel* yMax)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (V) {
        const cView view = V->GetView();
        x1 = view.GetXMin();
        y1 = view.GetYMin();
        x2 = view.GetXMax();
        y2 = view.GetYMax();
    }
    xMin->setText(QStringLiteral("X mini : ") + FormatNumber(3, 0, x1));
    yMin->setText(QStringLiteral("Y mini : ") + FormatNumber(3, 0, y1));
    xMax->setText(QStringLiteral("X maxi : ") + FormatNumber(3, 0, x2));
    yMax->setText(QStringLiteral("Y maxi : ") + FormatNumber(3, 0, y2));
}

QString CodeBalloon(const QStringList& objectNames, const QString& code)
{
    const QString separator = QStringLiteral("|");
    for (const QString& line : objectNames)
        if (GetField(line, 1, separator) == code) {
            const QString text = WrapText(GetField(line, 3, separator), 50).trimmed().toHtmlEscaped();
            return QStringLiteral("<b>") + code.toHtmlEscaped() + QStringLiteral("</b><br>")
                   + QString(text).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        }
    return QString();
}

void ShowCodeBalloons(QTableWidget* grid, int codeColumn, const QStringList& objectNames)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (QTableWidgetItem* item = grid->item(r, codeColumn))
            item->setToolTip(CodeBalloon(objectNames, item->text()));
}

void ShowCountHint(QTableWidget* grid, int column, bool entities)
{
    if (QTableWidgetItem* header = grid->horizontalHeaderItem(column))
        header->setToolTip(entities ? QStringLiteral("Nombre d'entités du dessin sur les calques des classes du code")
                                    : QStringLiteral("Nombre d'objets lus des classes du code, textes compris"));
}

void ResizableColumns(QTableWidget* grid, int first, int last)
{
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c)
        header->setSectionResizeMode(c, c >= first && c <= last ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void CallOnClick(QWidget* field, std::function<void()> action)
{
    field->installEventFilter(new cClickFilter(field, std::move(action)));
}

void SetStaysOnTop(QWidget* window, bool onTop)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        window->setProperty(kReshowing, true);
        window->show();
        window->setProperty(kReshowing, QVariant());
    }
}

bool IsReshowing(const QWidget* window)
{
    return window->property(kReshowing).toBool();
}

cRunGuard::cRunGuard(QWidget* window, QWidget* controls) : QObject(window), Window(window), Controls(controls)
{
    setObjectName(QStringLiteral("RunGuard"));
    if (Controls) {
        WasEnabled = Controls->isEnabled();
        Controls->setEnabled(false);
    }
    if (Window)
        Window->installEventFilter(this);
}

cRunGuard::~cRunGuard()
{
    if (Window)
        Window->removeEventFilter(this);
    if (Controls)
        Controls->setEnabled(WasEnabled);
}

bool cRunGuard::Running(const QWidget* window)
{
    return window && window->findChild<cRunGuard*>(QStringLiteral("RunGuard"), Qt::FindDirectChildrenOnly);
}

bool cRunGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Window) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // Escape would reject the dialog.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace exportwindow
