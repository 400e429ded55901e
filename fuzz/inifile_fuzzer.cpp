// The input is an INI file. One that the check lets through is read whole by Qt, which then must
// not crash, in either of the encodings that Qt may read it in.

#include "fuzzing.h"

#include "base/inivalues.h"

#include <QFile>
#include <QSettings>

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    if (!iniValuesAreBounded(input))
        return;
    // A new name each time: Qt keeps what it read of a file while its size and time stay.
    static int count = 0;
    ++count;
    for (const bool inUtf8 : {false, true}) {
        const QString path =
            test::scratchPath(QStringLiteral("input%1-%2.ini").arg(count).arg(inUtf8));
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(),
                "the input is written");
        file.close();
        {
            QSettings settings(path, QSettings::IniFormat);
            if (inUtf8)
                settings.setIniCodec("UTF-8");
            for (const QString& key : settings.allKeys())
                settings.value(key);
        }
        QFile::remove(path);
    }
}
