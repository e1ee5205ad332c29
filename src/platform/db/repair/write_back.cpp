/*
 * Queues a file's written pages for the disk, a length of 0 reaching its end, ignoring failures.
 */
#include "platform/db/repair/write_back.h"

#include <fcntl.h>
#include <unistd.h>

namespace tavora::db {

void startWritingBack(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

}  // namespace tavora::db
