#pragma once
// A byte array in memory that libsndfile reads or writes as if it were a
// file (its virtual I/O), for sounds that never touch the disk: a WAV
// received as bytes, or one made to be written somewhere else.

#include <QByteArray>

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zd {

struct SndfileMemory {
    QByteArray bytes;  // the file's contents; written grows it
    sf_count_t pos = 0;

    // Opens the memory as a sound file (SFM_READ or SFM_WRITE); close it
    // with sf_close before reading `bytes` of a written file: the header
    // learns the length only then.
    SNDFILE *open(int mode, SF_INFO *info)
    {
        static SF_VIRTUAL_IO io{&length, &seek, &read, &write, &tell};
        return sf_open_virtual(&io, mode, info, this);
    }

private:
    static SndfileMemory *self(void *user) { return static_cast<SndfileMemory *>(user); }
    static sf_count_t length(void *user) { return self(user)->bytes.size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void *user)
    {
        SndfileMemory *m = self(user);
        sf_count_t base = 0;
        switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = m->pos; break;
        case SEEK_END: base = m->bytes.size(); break;
        default: return -1;
        }
        if (base + offset < 0)
            return -1;
        m->pos = base + offset;  // past the end is allowed; reads there give nothing
        return m->pos;
    }
    static sf_count_t read(void *ptr, sf_count_t count, void *user)
    {
        SndfileMemory *m = self(user);
        const sf_count_t size = m->bytes.size();
        if (count <= 0 || m->pos >= size)
            return 0;
        const sf_count_t n = std::min(count, size - m->pos);
        std::memcpy(ptr, m->bytes.constData() + m->pos, size_t(n));
        m->pos += n;
        return n;
    }
    static sf_count_t write(const void *ptr, sf_count_t count, void *user)
    {
        SndfileMemory *m = self(user);
        if (count <= 0)
            return 0;
        if (m->pos + count > m->bytes.size())
            m->bytes.resize(qsizetype(m->pos + count), '\0');
        std::memcpy(m->bytes.data() + m->pos, ptr, size_t(count));
        m->pos += count;
        return count;
    }
    static sf_count_t tell(void *user) { return self(user)->pos; }
};

}  // namespace zd
