#pragma once

// What several locales have in common.

#include "numfmt/formattable.h"

namespace crux::numfmt::fileformat {

/// Ireland, Spain, Germany and Austria; Russia starts from it.
inline constexpr FormatEntry kEuroDifferences[] = {
    {{5}, uR"("€"#,##0;\-"€"#,##0)"},
    {{6}, uR"("€"#,##0;[Red]\-"€"#,##0)"},
    {{7}, uR"("€"#,##0.00;\-"€"#,##0.00)"},
    {{8}, uR"("€"#,##0.00;[Red]\-"€"#,##0.00)"},
    {{14, range(27, 31), 36, range(50, 58)}, u"dd/mm/yyyy"},
    {{15}, uR"(dd\-mmm\-yy)"},
    {{16}, uR"(dd\-mmm)"},
    {{18}, uR"(h:mm\ AM/PM)"},
    {{22}, uR"(dd/mm/yyyy\ h:mm)"},
    {{37}, uR"(#,##0;\-#,##0)"},
    {{38}, uR"(#,##0;[Red]\-#,##0)"},
    {{39}, uR"(#,##0.00;\-#,##0.00)"},
    {{40}, uR"(#,##0.00;[Red]\-#,##0.00)"},
    {{41}, uR"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{42}, uR"(_-* #,##0_-;\-€* #,##0_-;_-€* "-"_-;_-@_-)"},
    {{43}, uR"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{44}, uR"(_-€* #,##0.00_-;\-€* #,##0.00_-;_-€* "-"??_-;_-@_-)"},
    {{63}, u"$#,##0;-$#,##0"},
    {{64}, u"$#,##0;[Red]-$#,##0"},
    {{65}, u"$#,##0.00;-$#,##0.00"},
    {{66}, u"$#,##0.00;[Red]-$#,##0.00"},
    {{71, 72}, u"d/mm/yyyy"},
    {{78}, u"d/mm/yyyy h:mm"},
    {{82}, u"m-d;@"},
    {{87}, u"€#,##0;-€#,##0"},
    {{88}, u"€#,##0;[Red]-€#,##0"},
    {{89}, u"€#,##0.00;-€#,##0.00"},
    {{90}, u"€#,##0.00;[Red]-€#,##0.00"},
    {{91}, uR"(_-"€"* #,##0_-;-"€"* #,##0_-;_-"€"* "-"_-;_-@_-)"},
    {{92}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{93}, uR"(_-"€"* #,##0.00_-;-"€"* #,##0.00_-;_-"€"* "-"??_-;_-@_-)"},
    {{94}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{100}, u"d-mmm"},
    {{117}, uR"(dd/mm/yyyy\ H:mm)"},
};

inline constexpr FormatEntry kIndiaDifferences[] = {
    {{5, 87}, u"₹ #,##0;₹ -#,##0"},
    {{6, 88}, u"₹ #,##0;[Red]₹ -#,##0"},
    {{7, 89}, u"₹ #,##0.00;₹ -#,##0.00"},
    {{8, 90}, u"₹ #,##0.00;[Red]₹ -#,##0.00"},
    {{14, 27, 28, 29, 31, 36, range(50, 58)}, u"dd-mm-yyyy"},
    {{15}, u"dd-mmm-yy"},
    {{16}, u"dd-mmm"},
    {{17}, u"mmm-yy"},
    {{20}, u"hh:mm"},
    {{21, range(32, 35)}, u"hh:mm:ss"},
    {{22}, uR"(dd-mm-yyyy\ hh:mm)"},
    {{30}, u"mm-dd-yy"},
    {{37}, uR"(#,##0;\-#,##0)"},
    {{38}, uR"(#,##0;[Red]\-#,##0)"},
    {{39}, uR"(#,##0.00;\-#,##0.00)"},
    {{40}, uR"(#,##0.00;[Red]\-#,##0.00)"},
    {{41, 92}, uR"(_ * #,##0_ ;_ * -#,##0_ ;_ * "-"_ ;_ @_ )"},
    {{42, 91}, uR"(_ ₹ * #,##0_ ;_ ₹ * -#,##0_ ;_ ₹ * "-"_ ;_ @_ )"},
    {{43, 94}, uR"(_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * "-"??_ ;_ @_ )"},
    {{44, 93}, uR"(_ ₹ * #,##0.00_ ;_ ₹ * -#,##0.00_ ;_ ₹ * "-"??_ ;_ @_ )"},
    {{range(59, 81)}, u""},
    {{82}, u"m-d;@"},
    {{100}, u"d-mmm"},
    {{117}, uR"(dd-mm-yyyy\ HH:mm)"},
};

// First date-separator variants.

inline constexpr FormatEntry kSlashedDates[] = {
    {{15}, u"dd/mmm/yy"}, {{16}, u"dd/mmm"}, {{17}, u"mmm/yy"}, {{82}, u"m/d;@"}, {{100}, u"d/mmm"},
};

inline constexpr FormatEntry kAustralianDates[] = {
    {{15}, u"d/mmm/yy"},
    {{16, 100}, u"d/mmm"},
    {{17}, u"mmm/yy"},
    {{82}, u"m-d;@"},
};

inline constexpr FormatEntry kChineseDates[] = {
    {{15}, u"d/mmm/yy"},
    {{16}, u"d/mmm"},
    {{17}, u"mmm/yy"},
};

inline constexpr FormatEntry kIndianDates[] = {
    {{82}, u"m/d;@"},
    {{100}, u"d/mmm"},
};

inline constexpr FormatEntry kYearFirstDates[] = {
    {{14}, u"yyyy-mm-dd;@"},
    {{22, 117}, u"yyyy-mm-dd h:mm"},
    {{27, 28, 29, 31, 36, range(50, 58)}, u"yyyy-mm-dd"},
    {{30}, u"mm-dd-yy"},
};

} // namespace crux::numfmt::fileformat
