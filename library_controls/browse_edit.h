#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// A one-line folder field with a browse button at its right end. The text is whatever the
// user typed or chose; the program checks it, not the field. Every real change of the text,
// whatever its source, raises changed() once. The field and then its button are tab stops; a
// click never gives the button the focus.
class TLMDBrowseEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)
public:
    // Asks the user for a folder, starting at startFolder (empty: the chooser's own root).
    // Returns the chosen folder, or an empty string when the user cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& startFolder)>;

    explicit TLMDBrowseEdit(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);

    // Tests put a canned answer here so that the browse button never opens a real dialog.
    void setFolderChooser(FolderChooser chooser);
    static QString chooseFolderWithDialog(QWidget* parent, const QString& startFolder);

    // Whether the change being announced comes from the user's hand in the field (typing,
    // pasting), not from setText or the browse button: a folder half typed is no folder yet.
    bool changeIsTyped() const { return !m_settingText; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_button; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed();
    // The user is done with the text: Return was pressed or the field lost the focus.
    void editingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void browse();
    void editTextChanged(const QString& text);
    void layoutChildren();

    QLineEdit* m_edit;
    QToolButton* m_button;
    FolderChooser m_chooser;
    // The text last announced by changed(): the line edit may report the same text again.
    QString m_text;
    bool m_settingText = false;
};
