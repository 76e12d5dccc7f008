#pragma once
#include <locale.h>
#include <clocale>

namespace quillane {

// While it lives, the calling thread runs under the C locale, so it reads and writes numbers the C
// way ("1.5", never "1,5") whatever locale the process runs under. The desktop toolkit switches the process to the
// user's locale at start-up, and sscanf's "%f" follows that locale: a German desktop would read every "0.5" of a maze
// file as 0. Only this thread changes; other threads keep their locale.
class CNumbers {
public:
    CNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CNumbers() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

}  // namespace quillane
