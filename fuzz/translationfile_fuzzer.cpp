// The input is a translation file.

#include "fuzzing.h"

#include "runtime/translationfile.h"

#include <QTranslator>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace crux::fuzz {
namespace {

// The input, its padding of zeros, and then a page that faults when it is touched. Qt is not
// instrumented, so this is how a lookup that reads further than the check allows shows.
class GuardedCopy
{
public:
    explicit GuardedCopy(const QByteArray& file)
    {
        const std::size_t page = ::sysconf(_SC_PAGESIZE);
        const std::size_t used = file.size() + kTranslationPadding;
        m_size = (used + page - 1) / page * page + page;
        m_base = static_cast<uchar*>(
            ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        require(m_base != MAP_FAILED, "there is memory to map");
        require(::mprotect(m_base + m_size - page, page, PROT_NONE) == 0, "the guard is set");
        m_data = m_base + m_size - page - used;
        std::memcpy(m_data, file.constData(), file.size());
    }

    ~GuardedCopy() { ::munmap(m_base, m_size); }

    const uchar* data() const { return m_data; }

private:
    Q_DISABLE_COPY_MOVE(GuardedCopy)

    uchar* m_base = nullptr;
    uchar* m_data = nullptr;
    std::size_t m_size = 0;
};

// The names in the seeds, and some that are not there.
constexpr const char* kContexts[] = {"Ctx", "Other", "", "Ct", "Others", "x"};
constexpr const char* kTexts[] = {"Hello", "Hi", "Blank", "%n files", ""};
constexpr const char* kComments[] = {nullptr, "brief"};
constexpr int kCounts[] = {-1, 0, 1, 2, 5, 11, 22, 101, 1001, 1'000'000};

} // namespace

void fuzzOne(const QByteArray& input)
{
    if (!isSoundTranslation(input)) {
        require(!loadTranslation(input), "a file that fails the check is not loaded");
        return;
    }
    const GuardedCopy copy(input);
    QTranslator translator;
    if (!translator.load(copy.data(), input.size()))
        return;
    for (const char* context : kContexts) {
        for (const char* text : kTexts) {
            for (const char* comment : kComments) {
                for (const int count : kCounts)
                    translator.translate(context, text, comment, count);
            }
        }
    }
}

} // namespace crux::fuzz
