#include <gtest/gtest.h>

#include "kit/werror.h"

namespace {

// Each message fits the error box; a long target loses its middle, the
// cause after it stays whole, and the command's error line is cut at its end
// only when nothing else is left to shorten.
TEST(FitMessage, LongTargetsLoseTheirMiddleAndTheCauseStays) {
    const std::string long_path = "|cat > /nonexistent/some/long/path/catalog.prn";
    const std::string library =
        "D:\\CLIPART\\PRINTSHOP\\HOLIDAYS\\WINTER\\SNOWMEN\\CHRISTMAS\\ANIMALS\\XMASBEAR";
    const struct {
        std::string head, middle, tail, expected;
    } cases[] = {
        {"LPT1: ", "|false", ": the command ended early (exit status 1)",
         "LPT1: |false: the command ended early (exit status 1)"},
        {"LPT1: ", long_path, ": the command ended early (killed by SIGTERM)",
         "LPT1: |cat > /non...catalog.prn: the command ended early (killed by SIGTERM)"},
        {"LPT1: ", long_path,
         ": the command failed (exit status 2): sh: 1: cannot create "
         "/nonexistent/some/long/path/catalog.prn: Directory nonexistent",
         "LPT1: |cat...prn: the command failed (exit status 2): sh: 1: cannot creat..."},
        {"LPT2: cannot open ", "/dev/usb/" + std::string(80, 'p'), ": Permission denied",
         "LPT2: cannot open /dev/usb/ppppppppp...pppppppppppppppppp: Permission denied"},
        {"Unable to open file ", library + ".NAM", "",
         "Unable to open file D:\\CLIPART\\PRINTSHOP\\HOLIDA...STMAS\\ANIMALS\\XMASBEAR.NAM"},
        {"Unable to open file ", "SHAPES.NAM", "", "Unable to open file SHAPES.NAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.middle + c.tail);
        const std::string fitted = fit_message(c.head, c.middle, c.tail);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(fitted.size(), WPERROR_TEXT_MAX);
    }
}

}  // namespace
