/*
 * Gives tests a temporary folder standing for the program's folder, with files written into it by
 * name, such as the preset file.
 */
#include "program_folder.h"

#include <QFile>

ProgramFolder::ProgramFolder(const QString& programName) : m_programName(programName) {}

ProgramFolder::ProgramFolder(WithProfile) : ProgramFolder()
{
    writeProfile();
}

void ProgramFolder::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(m_dir.filePath(name));
    // A file that cannot be opened is left unwritten without a report.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray ProgramFolder::defaultProfile()
{
    return QByteArray("\"TV (H.264 960x720)\",mp4,960x720,X264,30fps,2048kbps,aac,44100Hz,128kbps\r\n"
                      "\"Xvid 640x480\",avi,640x480,XVID,30fps,1024kbps,libmp3lame,44100Hz,128kbps\r\n");
}
