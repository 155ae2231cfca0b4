#include "browse_edit.h"

#include "colors.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QToolButton>

#include <utility>

namespace {

constexpr int kFrameWidth = 1;

} // namespace

TLMDBrowseEdit::TLMDBrowseEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_chooser(&TLMDBrowseEdit::chooseFolderWithDialog)
{
    // Focus given to the control goes to the edit; the button is reached by Tab only.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);

    m_edit->setFrame(false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    m_edit->setPalette(palette);
    connect(m_edit, &QLineEdit::textChanged, this, &TLMDBrowseEdit::editTextChanged);
    connect(m_edit, &QLineEdit::editingFinished, this, &TLMDBrowseEdit::editingFinished);

    m_button->setText(QStringLiteral("..."));
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setCursor(Qt::ArrowCursor);
    connect(m_button, &QToolButton::clicked, this, &TLMDBrowseEdit::browse);

    // The hint text stays on this widget: the inner widgets have none, so a tooltip request
    // over them is passed up to it.
    layoutChildren();
}

QString TLMDBrowseEdit::Text() const
{
    return m_edit->text();
}

void TLMDBrowseEdit::setText(const QString& text)
{
    if (text == m_edit->text())
        return;
    // The edit reports the new text through editTextChanged(), which raises changed().
    const bool wasSetting = std::exchange(m_settingText, true);
    m_edit->setText(text);
    m_settingText = wasSetting;
}

void TLMDBrowseEdit::setFolderChooser(FolderChooser chooser)
{
    m_chooser = chooser ? std::move(chooser) : FolderChooser(&TLMDBrowseEdit::chooseFolderWithDialog);
}

QString TLMDBrowseEdit::chooseFolderWithDialog(QWidget* parent, const QString& startFolder)
{
    QString start = startFolder;
    if (start.isEmpty()) {
        // Linux has no desktop namespace above the file system; the desktop folder (or home
        // when there is none) is the nearest root.
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (start.isEmpty() || !QDir(start).exists())
            start = QDir::homePath();
    }
    return QFileDialog::getExistingDirectory(parent, QString(), start, QFileDialog::ShowDirsOnly);
}

QSize TLMDBrowseEdit::sizeHint() const
{
    const int height = qMax(19, fontMetrics().height() + 2 * kFrameWidth + 2);
    return {fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20 + height, height};
}

QSize TLMDBrowseEdit::minimumSizeHint() const
{
    const int height = sizeHint().height();
    return {2 * height, height};
}

void TLMDBrowseEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Framework::ColorToRGB(clBtnShadow));
    painter.fillRect(rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth), Qt::white);
}

void TLMDBrowseEdit::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void TLMDBrowseEdit::browse()
{
    // A copy, so that a chooser replacing itself while it runs stays alive until it returns.
    const FolderChooser chooser = m_chooser;
    const QPointer<TLMDBrowseEdit> alive(this);
    const QString chosen = chooser(this, Text());
    if (!alive || chosen.isEmpty())
        return;
    setText(QDir::toNativeSeparators(QDir::cleanPath(chosen)));
}

void TLMDBrowseEdit::editTextChanged(const QString& text)
{
    // The edit can report a text equal to the one already announced (e.g. a character typed
    // over the same selected character); that is no change.
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void TLMDBrowseEdit::layoutChildren()
{
    const QRect inner = rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    const int buttonWidth = qMin(inner.height(), inner.width());
    m_button->setGeometry(inner.right() - buttonWidth + 1, inner.top(), buttonWidth, inner.height());
    m_edit->setGeometry(inner.left(), inner.top(), inner.width() - buttonWidth, inner.height());
}
