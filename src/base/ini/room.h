#pragma once

// The room that a save of a settings file takes: bytes under the process's limit of file sizes,
// and blocks on the disk beside the file, where Qt writes the new file whole next to the old one
// while its lock file stands there too.
//
// A change asks cheaply: the answers are kept and asked again only now and then, or at every
// change once the file comes close to the limit or the disk's room. A save asks at once, of the
// very file that it fills.

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace crux::ini {

/// What the disk beside one settings file was last found to have. Each file's record keeps one.
struct DiskRoom {
    QByteArray folder; // the nearest one above the file that exists
    qint64 freeBytes = 0;
    qint64 blockSize = 0;
    int changesSinceAsked = 0;
    bool isKnown = false;
};

/// Whether a file of `size` bytes, as a save will write it, can be saved at `path`: under the
/// limit of file sizes and on the disk, with Qt's lock file. `room` is what was asked before.
/// Called under the lock of the settings files' records, which also keeps the limit last asked.
bool fitsForChange(const QString& path, qint64 size, DiskRoom& room);

/// Whether the file of `size` bytes is close enough to the limit or the disk's room that it must
/// be looked at on the disk before a change is measured. Asks nothing of the system.
bool isClose(qint64 size, const DiskRoom& room);

/// Makes the next change ask the limit and the disk anew, as after a save that failed.
/// Called under the lock of the records.
void askAgain(DiskRoom& room);

/// Whether `file`, open for a save, can take `size` bytes now: the limit is asked, and the blocks
/// are reserved where the file system can. Never writes a byte.
bool canWrite(QFileDevice& file, qint64 size);

} // namespace crux::ini
