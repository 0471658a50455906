// Prints float and double texts through <charconv>; scripts/web-test builds it natively and
// with the web toolchain (whose float conversions are our shim) and compares the two outputs.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <system_error>

// Formats fixed tables of doubles and floats with to_chars, in shortest form and at set
// precisions, then parses short strings with from_chars. Results go to stdout as text and the exit
// code is 0 whatever they are, so a difference shows only in the output.
int main() {
    const double doubles[] = {0.0,         -0.0,  1.0,    0.1,     1.5,    100.0,
                              1e20,        1e21,  1e-7,   0.3,     2.5e-5, 1.0 / 3.0,
                              123456789.0, 1e100, 5e-324, 65504.0, 0.125,  -2.75};
    const float floats[] = {0.1f, 1.0f / 3.0f, 16777216.0f, 1e10f, 3.4e38f, 0.5f, 1e-5f, -7.25f};
    char text[1200];
    const auto show = [&text](std::to_chars_result result) {
        *result.ptr = 0;
        std::printf("%s\n", result.ec == std::errc{} ? text : "(error)");
    };
    for (double value : doubles) {
        show(std::to_chars(text, text + sizeof text, value));
        show(std::to_chars(text, text + sizeof text, value, std::chars_format::scientific));
        // 0.125 at precision 1 is an exact tie between 1.2e-01 and 1.3e-01; 40 places run past the
        // 17 digits that identify a double, into its exact binary value.
        for (int precision : {0, 1, 6, 14, 16, 40}) {
            show(std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                               precision));
        }
    }
    for (float value : floats) {
        show(std::to_chars(text, text + sizeof text, value));
        show(std::to_chars(text, text + sizeof text, value, std::chars_format::scientific));
        for (int precision : {0, 6, 8, 20}) {
            show(std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                               precision));
        }
    }
    // The smallest double, 2^-1074, has 751 significant digits, so 766 places print them all and
    // end in zeros; the 773 characters fit in text.
    show(std::to_chars(text, text + sizeof text, 5e-324, std::chars_format::scientific, 766));
    // Error numbers differ between the two C libraries: only success or failure is printed.
    for (const char* input :
         {"1.5", "-2e3", "+1", " 1", "0x10", "1e999", "abc", "3.25xyz", "inf"}) {
        // from_chars leaves the value alone when it fails, so -1 shows for abc (0 characters) and
        // 1e999 (5 characters, out of range). 0x10 reads as 0 from one character.
        double value = -1;
        const auto result = std::from_chars(input, input + std::strlen(input), value);
        std::printf("'%s' -> %g, %d characters, %s\n", input, value,
                    static_cast<int>(result.ptr - input),
                    result.ec == std::errc{} ? "ok" : "refused");
        float single = -1;
        const auto resultF = std::from_chars(input, input + std::strlen(input), single);
        std::printf("  float %g, %d characters\n", static_cast<double>(single),
                    static_cast<int>(resultF.ptr - input));
    }
    (void)errno;
    return 0;
}
