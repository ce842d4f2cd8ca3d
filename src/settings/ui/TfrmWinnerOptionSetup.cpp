// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TfrmWinnerOptionSetup.h"

#include "core/TfrmPublic.h"
#include "core/settings/TSystemSettings.h"
#include "core/ui/TDialogParts.h"
#include "core/ui/TSharedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The screen drawn small, with the winner area on it.
class TAreaFrame : public QWidget
{
public:
    // The frame keeps a pointer to its owner dialog and asks it for the area on every paint. The
    // frame is a child of the area group box, which belongs to the same dialog, so Qt destroys it
    // together with the owner.
    TAreaFrame(const TfrmWinnerOptionSetup* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        // 192 by 120 is a 1.6 to 1 shape. areaRect scales everything to this size, so changing it
        // resizes the drawn area without further changes.
        setFixedSize(192, 120);
    }

protected:
    // The whole frame is painted dark red as the screen, then the winner area is drawn over it.
    // The constructor connects each ratio and offset spin box to update(), so every change in a
    // box repaints the frame.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0, 0));
        p.setPen(Qt::black);
        // With a one-pixel pen, drawRect reaches one pixel past the right and bottom edges of the
        // given rectangle. Shrinking the rectangle by one keeps the black border inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // An alpha of 160 out of 255 leaves the red screen faintly visible under the gold area.
        // The white outline then marks its exact edges.
        p.fillRect(m_owner->areaRect(), QColor(0xFF, 0xD7, 0, 160));
        p.setPen(Qt::white);
        p.drawRect(m_owner->areaRect());
    }

private:
    const TfrmWinnerOptionSetup* m_owner;
};

// Builds a spin box with its range, object name and optional suffix. QSpinBox clamps its initial
// value of 0 into the range. A 1..100 box therefore shows 1 until LoadFrom sets it.
QSpinBox* spin(int low, int high, const QString& name, QWidget* parent, const QString& suffix = QString())
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setObjectName(name);
    box->setSuffix(suffix);
    return box;
}

} // namespace

// Builds four group boxes and the OK/Cancel row. The object names let the widgets be found by
// name. The getters in the header return the same pointers. No settings are read here, so LoadFrom
// must run before the values mean anything.
TfrmWinnerOptionSetup::TfrmWinnerOptionSetup(const QString& customMediaPath, QWidget* parent)
    : QDialog(parent)
    , m_folder(customMediaPath)
{
    setObjectName(QStringLiteral("frmWinnerOptionSetup"));
    setWindowTitle(QStringLiteral("中奖名单选项"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* show = new QGroupBox(QStringLiteral("显示"), this);
    auto* showForm = new QFormLayout(show);
    m_kind = new QComboBox(show);
    m_kind->setObjectName(QStringLiteral("cbWinnerListKind"));
    m_kind->addItems(
        {QStringLiteral("全部奖项抽完后显示所有中奖名单"), QStringLiteral("每个奖项抽完后显示该奖项中奖名单"),
         QStringLiteral("每个奖项抽完后显示，全部抽完后再显示所有名单"), QStringLiteral("不显示中奖名单")});
    m_mode = new QComboBox(show);
    m_mode->setObjectName(QStringLiteral("cbWinnerListMode"));
    m_mode->addItems(
        {QStringLiteral("循环显示"), QStringLiteral("显示1次后退出"), QStringLiteral("显示1次后返回任务")});
    // The range 1..100 fits the quint8 that StoreInto casts the value to.
    m_rollStep = spin(1, 100, QStringLiteral("seRollStep"), show);
    m_topStop = new QCheckBox(QStringLiteral("当中奖名单滚动至顶部时停止滚动(按空格键继续滚动)"), show);
    m_topStop->setObjectName(QStringLiteral("cbTopStop"));
    showForm->addRow(QStringLiteral("显示方式："), m_kind);
    showForm->addRow(QStringLiteral("显示次数："), m_mode);
    showForm->addRow(QStringLiteral("滚动速度："), m_rollStep);
    showForm->addRow(m_topStop);

    auto* area = new QGroupBox(QStringLiteral("显示区域"), this);
    auto* areaGrid = new QGridLayout(area);
    // Both ratios are at least 1 %, so the area is never empty. For example, 1 % of the 192-pixel
    // frame still gives a width of 1.
    m_widthR = spin(1, 100, QStringLiteral("seWidthR"), area, QStringLiteral(" %"));
    m_heightR = spin(1, 100, QStringLiteral("seHeightR"), area, QStringLiteral(" %"));
    // Offsets are in screen pixels. areaRect scales them down to the frame, so ±1000 on a
    // 1920-wide screen moves the drawn area by at most 100 frame pixels.
    m_x = spin(-1000, 1000, QStringLiteral("seOffsetX"), area);
    m_y = spin(-1000, 1000, QStringLiteral("seOffsetY"), area);
    areaGrid->addWidget(new QLabel(QStringLiteral("宽度比率："), area), 0, 0);
    areaGrid->addWidget(m_widthR, 0, 1);
    areaGrid->addWidget(new QLabel(QStringLiteral("高度比率："), area), 1, 0);
    areaGrid->addWidget(m_heightR, 1, 1);
    areaGrid->addWidget(new QLabel(QStringLiteral("水平偏移："), area), 2, 0);
    areaGrid->addWidget(m_x, 2, 1);
    areaGrid->addWidget(new QLabel(QStringLiteral("垂直偏移："), area), 3, 0);
    areaGrid->addWidget(m_y, 3, 1);
    m_area = new TAreaFrame(this, area);
    m_area->setObjectName(QStringLiteral("pnlArea"));
    areaGrid->addWidget(m_area, 0, 2, 4, 1);
    // qOverload<> selects the no-argument QWidget::update. The valueChanged(int) signal can drop
    // its argument to reach it.
    for (QSpinBox* box : {m_widthR, m_heightR, m_x, m_y}) {
        connect(box, &QSpinBox::valueChanged, m_area, qOverload<>(&QWidget::update));
    }

    auto* pictures = new QGroupBox(QStringLiteral("图片"), this);
    auto* picGrid = new QGridLayout(pictures);
    m_imageWidth = spin(0, 1000, QStringLiteral("seImageWidth"), pictures);
    m_captionVisible = new QCheckBox(QStringLiteral("在图片中显示名单文字"), pictures);
    m_captionVisible->setObjectName(QStringLiteral("cbCaptionVisible"));
    m_topPicture = new QComboBox(pictures);
    m_topPicture->setObjectName(QStringLiteral("cbTopPicture"));
    m_bottomPicture = new QComboBox(pictures);
    m_bottomPicture->setObjectName(QStringLiteral("cbBottomPicture"));
    auto* pickTop = new QPushButton(QStringLiteral("自定图片"), pictures);
    pickTop->setObjectName(QStringLiteral("btPickTop"));
    auto* pickBottom = new QPushButton(QStringLiteral("自定图片"), pictures);
    pickBottom->setObjectName(QStringLiteral("btPickBottom"));
    // Both buttons go through pickPicture. The list passed in decides which combo box receives the
    // new file; the other one is only restored.
    connect(pickTop, &QPushButton::clicked, this, [this]() { pickPicture(m_topPicture); });
    connect(pickBottom, &QPushButton::clicked, this, [this]() { pickPicture(m_bottomPicture); });
    picGrid->addWidget(new QLabel(QStringLiteral("图片宽度："), pictures), 0, 0);
    picGrid->addWidget(m_imageWidth, 0, 1);
    picGrid->addWidget(m_captionVisible, 0, 2, 1, 2);
    picGrid->addWidget(new QLabel(QStringLiteral("置顶图片："), pictures), 1, 0);
    picGrid->addWidget(m_topPicture, 1, 1, 1, 2);
    picGrid->addWidget(pickTop, 1, 3);
    picGrid->addWidget(new QLabel(QStringLiteral("置底图片："), pictures), 2, 0);
    picGrid->addWidget(m_bottomPicture, 2, 1, 1, 2);
    picGrid->addWidget(pickBottom, 2, 3);
    // Only column 2 stretches. The picture lists span columns 1–2 and grow with the dialog, while
    // the labels and buttons keep their size.
    picGrid->setColumnStretch(2, 1);

    auto* title = new QGroupBox(QStringLiteral("标题栏"), this);
    auto* titleForm = new QFormLayout(title);
    m_titleFormat = new QComboBox(title);
    m_titleFormat->setObjectName(QStringLiteral("cbWinnerTitleFormat"));
    m_titleFormat->addItems({QStringLiteral("奖项名称+中奖名额+奖品名称"), QStringLiteral("奖项名称+中奖名额"),
                             QStringLiteral("奖项名称+奖品名称"), QStringLiteral("奖项名称")});
    titleForm->addRow(QStringLiteral("设置中奖名单标题栏显示内容："), m_titleFormat);

    const TDialogParts::TOkCancelBox buttons = TDialogParts::MakeOkCancelBox(this);
    buttons.ok->setObjectName(QStringLiteral("btOk"));
    buttons.cancel->setObjectName(QStringLiteral("btCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(show);
    layout->addWidget(area);
    layout->addWidget(pictures);
    layout->addWidget(title);
    layout->addWidget(buttons.box);
    // This runs last so that both picture lists exist before they are filled.
    FillPictures();
}

// Reads the folder's files once and rebuilds both lists from them, with an empty first entry
// meaning no picture. Each list keeps its choice by text. If that file is gone, findText gives -1,
// qMax turns it into 0, and the list falls back to the empty entry.
void TfrmWinnerOptionSetup::FillPictures()
{
    const QStringList names = TfrmPublic::ListFolderFiles(m_folder, 0);
    for (QComboBox* box : {m_topPicture, m_bottomPicture}) {
        const QString current = box->currentText();
        box->clear();
        box->addItem(QString());
        box->addItems(names);
        box->setCurrentIndex(qMax(0, box->findText(current)));
    }
}

// FillPictures rebuilds both lists, so the other list's choice is saved first and selected again
// afterwards. When PickPictureInto reports success, the target's current text is taken as the new
// name. If that name is not among the folder files after the refill, the target shows the empty
// entry.
void TfrmWinnerOptionSetup::pickPicture(QComboBox* target)
{
    QComboBox* other = target == m_topPicture ? m_bottomPicture : m_topPicture;
    const QString otherChoice = other->currentText();
    if (TSharedDialogs::PickPictureInto(target, m_folder, this)) {
        const QString chosen = target->currentText();
        FillPictures();
        target->setCurrentIndex(qMax(0, target->findText(chosen)));
        other->setCurrentIndex(qMax(0, other->findText(otherChoice)));
    }
}

// Worked example: a 192x120 frame, 50 % width, 50 % height, x = 100, y = 0 and a 1920x1080 screen.
// That gives w = 96, h = 60 and dx = 100*192/1920 = 10. The result is QRect(58, 30, 96, 60),
// centred and shifted right by 10. Without a primary screen, 1920x1080 is assumed, and qMax(1, …)
// keeps the divisions away from zero.
QRect TfrmWinnerOptionSetup::areaRect() const
{
    const QSize frame = m_area->size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    // Integer arithmetic truncates. For example, 33 % of 120 gives 39, not 39.6.
    const int w = frame.width() * m_widthR->value() / 100;
    const int h = frame.height() * m_heightR->value() / 100;
    const int dx = m_x->value() * frame.width() / qMax(1, screenSize.width());
    const int dy = m_y->value() * frame.height() / qMax(1, screenSize.height());
    return QRect((frame.width() - w) / 2 + dx, (frame.height() - h) / 2 + dy, w, h);
}

// Each stored combo index is capped at the last item, so a value above the list shows the last
// entry. Spin boxes clamp their values to their own ranges. The order of calls does not matter,
// because each one sets a separate widget.
void TfrmWinnerOptionSetup::LoadFrom(const TSystemSettings& s)
{
    m_kind->setCurrentIndex(qMin(int(s.WinnerListKind), m_kind->count() - 1));
    m_mode->setCurrentIndex(qMin(int(s.WinnerListMode), m_mode->count() - 1));
    m_rollStep->setValue(s.WinnerListRollStep);
    m_topStop->setChecked(s.WinnerListTopSotp);
    m_widthR->setValue(s.WinnerListWidthR);
    m_heightR->setValue(s.WinnerListHeightR);
    m_x->setValue(s.WinnerListX);
    m_y->setValue(s.WinnerListY);
    m_imageWidth->setValue(s.WinnerListImageWidth);
    m_captionVisible->setChecked(s.WinnerListCaptionVisible);
    TSharedDialogs::SelectComboItem(m_topPicture, s.WinnerTopPicture);
    TSharedDialogs::SelectComboItem(m_bottomPicture, s.WinnerBottomPicture);
    m_titleFormat->setCurrentIndex(qMin(int(s.WinnerTitleFormat), m_titleFormat->count() - 1));
}

// Combo indices and the smaller numbers are narrowed to quint8. Their ranges (at most 100, or the
// item count) fit in it. Picture choices are stored as file names, and an empty name means no
// picture.
void TfrmWinnerOptionSetup::StoreInto(TSystemSettings& s) const
{
    s.WinnerListKind = quint8(m_kind->currentIndex());
    s.WinnerListMode = quint8(m_mode->currentIndex());
    s.WinnerListRollStep = quint8(m_rollStep->value());
    s.WinnerListTopSotp = m_topStop->isChecked();
    s.WinnerListWidthR = quint8(m_widthR->value());
    s.WinnerListHeightR = quint8(m_heightR->value());
    s.WinnerListX = m_x->value();
    s.WinnerListY = m_y->value();
    s.WinnerListImageWidth = m_imageWidth->value();
    s.WinnerListCaptionVisible = m_captionVisible->isChecked();
    s.WinnerTopPicture = m_topPicture->currentText();
    s.WinnerBottomPicture = m_bottomPicture->currentText();
    s.WinnerTitleFormat = quint8(m_titleFormat->currentIndex());
}

// The current widget values are saved into a scratch TSystemSettings before the dialog runs. On
// Cancel or close, LoadFrom puts them back. Only the fields that StoreInto writes round-trip; the
// rest of the scratch settings is never read.
int TfrmWinnerOptionSetup::exec()
{
    TSystemSettings before;
    StoreInto(before);
    const int result = QDialog::exec();
    if (result != QDialog::Accepted) {
        LoadFrom(before);
    }
    return result;
}
