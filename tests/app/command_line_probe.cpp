// The program as main() runs it, for checks of the start-up from outside: once the first
// activation has taken the command line, it writes the window's layout direction ("ltr" or
// "rtl") and the input list's rows to standard output, each followed by a NUL (a name may hold a
// line feed), the rows as their exact bytes, and closes the window as the user would (the
// settings are written), which ends the program.
#include "file_names.h"
#include "main_form.h"
#include "standard_controls.h"
#include "startup.h"

#include <QObject>
#include <QTimerEvent>

#include <cstdio>

namespace {

class PrintRowsAfterFirstActivation : public QObject
{
public:
    explicit PrintRowsAfterFirstActivation(TMainForm1* form) : QObject(form), m_form(form), m_timer(startTimer(10)) {}

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (m_form->Tag() == 0)
            return;
        killTimer(m_timer);
        const auto* list = m_form->findChild<const TListBox*>(QStringLiteral("ListBox1"));
        QByteArray out(m_form->isRightToLeft() ? "rtl" : "ltr");
        out += '\0';
        for (const QString& row : list->items())
            out += Platform::encodeFileName(row).value_or(QByteArray("?")) + '\0';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
        m_form->close();
    }

private:
    TMainForm1* m_form;
    int m_timer;
};

} // namespace

int main(int argc, char** argv)
{
    return runProgram(argc, argv, [](TMainForm1& form) { new PrintRowsAfterFirstActivation(&form); });
}
