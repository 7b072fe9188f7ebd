#pragma once
// A file that grows by appending and can be replaced whole, each step durable when asked:
// what the recovery journal is written through.

#include <QString>
#include <cstdint>
#include <span>

namespace plat {

// A file written by appending. Synchronous and not thread-safe: one thread uses it at a time.
// Nothing here takes a lock, so a write waits only for the disk.
class TAppendFile {
public:
    TAppendFile() = default;
    ~TAppendFile(); // closes (does not remove)
    TAppendFile(const TAppendFile&) = delete;
    TAppendFile& operator=(const TAppendFile&) = delete;

    // Creates path or truncates it, readable only by its owner when new (on Windows it takes
    // its folder's access list, the user's own under the profile), opened for appending; also
    // while this or another TAppendFile holds path open. On failure a file opened before stays
    // open.
    bool Create(const QString& path);
    // Writes all of bytes at the end (short writes and interruptions are continued). False on
    // any failure (a full disk included); the bytes of a failed append are cut off again where
    // the system allows, so the file ends where the last successful append ended.
    bool Append(std::span<const uint8_t> bytes);
    // Makes what was appended durable (and the file's name, after Create); false on failure.
    bool Sync();
    // Replaces the file's whole content atomically: bytes to "<path>.tmp", sync, rename over
    // path, sync the folder; the file stays open for appending at the new end. False: the old
    // file is as it was and stays open. A folder sync that fails after the rename is retried
    // by the next Sync.
    bool ReplaceWith(std::span<const uint8_t> bytes);
    void Close();
    bool IsOpen() const;
    // The path given to the last successful Create.
    const QString& Path() const { return path_; }
    // Bytes in the file now.
    uint64_t Size() const { return size_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr; // HANDLE; null when closed
#else
    int fd_ = -1;
#endif
    QString path_;
    uint64_t size_ = 0;
    bool folderSyncDue_ = false; // the folder entry has changed since the folder was synced
};

// Removes the file at path; true when no file is there afterwards (also when there was none).
// A folder at path is not removed and gives false.
bool FileRemove(const QString& path);

} // namespace plat
