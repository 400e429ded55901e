#pragma once

// What several locales have in common.

#include "numfmt/formattable.h"

namespace crux::numfmt::catalogue {

/// The formats in which most comma variants exchange the separators.
inline constexpr IndexSet kNumberFormats{
    2, 3, 4, range(6, 17), 19, 20, 21, 28, range(98, 101), range(177, 180), 182, 183};

/// The dates that take hyphens in the variants of Canada, Ireland, Germany and Austria.
inline constexpr IndexSet kSlashedDates{30, 34, 35, 36, 39,  40,  41,  44,  59,
                                        60, 88, 91, 97, 102, 103, 116, 117, 120};

/// Irish; English in Ireland and German start from it.
inline constexpr FormatEntry kEuroDifferences[] = {
    {{6, 178}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8}, u"_-€* #,##0_-;-€* #,##0_-;_-€* -_-;_-@_-"},
    {{9, 179}, u"_-€* #,##0.00_-;-€* #,##0.00_-;_-€* -??_-;_-@_-"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"€#,##0;-€#,##0"},
    {{15}, u"€#,##0;[Red]-€#,##0"},
    {{16}, u"€#,##0.00;-€#,##0.00"},
    {{17}, u"€#,##0.00;[Red]-€#,##0.00"},
    {{30, 34, 35, 36, 44, 59, 60}, u"dd/mm/yyyy"},
    {{39}, u"dd/mm/yy h:mm"},
    {{40}, u"dd/mm/yy h:mm AM/PM"},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{42, 43, 45, 50, 51, 52, 106, 109, 110, 112, 113, 115, 118, 122, 123, 124, 142}, u""},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"dd/mm/yyyy H:mm:ss AM/PM"},
    {{102, 103}, u"dd/mm/yyyy;@"},
    {{111}, u"yyyy-mm-dd;@"},
    {{114}, u"yy-mm-dd;@"},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{119}, u"[$-1009]d-mmm-yy;@"},
    {{120}, u"m/dd/yy;@"},
    {{121}, u"[$-1009]mmmm d,yyyy;@"},
    {{143}, u"h:mm:ss;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{176}, u"€"},
    {{180}, uR"(_-€* #,##0_-;-€* #,##0_-;_-€* "-"_-;_-@_-)"},
    {{187}, u"€#,##0.00_);[Red](€#,##0.00)"},
};

/// On top of `kEuroDifferences`.
inline constexpr FormatEntry kGermanDifferences[] = {
    {{179}, u"_-* #,##0.00 €_-;-* #,##0.00 €_-;_-* -?? €_-;_-@_-"},
    {{180}, uR"(_-* #,##0 €_-;-* #,##0 €_-;_-* "-" €_-;_-@_-)"},
    {{187}, u"#,##0.00 €_);[Red](#,##0.00 €)"},
};

inline constexpr FormatEntry kIndiaDifferences[] = {
    {{6}, uR"(_ * #,##0_ ;_ * -#,##0_ ;_ * "-"_ ;_ @_ )"},
    {{7}, uR"(_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * "-"??_ ;_ @_ )"},
    {{8}, uR"(_ ₹ * #,##0_ ;_ ₹ * -#,##0_ ;_ ₹ * "-"_ ;_ @_ )"},
    {{9}, uR"(_ ₹ * #,##0.00_ ;_ ₹ * -#,##0.00_ ;_ ₹ * "-"??_ ;_ @_ )"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"₹ #,##0;₹ -#,##0"},
    {{15}, u"₹ #,##0;[Red]₹ -#,##0"},
    {{16}, u"₹ #,##0.00;₹ -#,##0.00"},
    {{17}, u"₹ #,##0.00;[Red]₹ -#,##0.00"},
    {{30}, u"dd/mm/yyyy"},
    {{35, 36, 44, 59, 60}, u"dd-mm-yyyy"},
    {{37, 38, 39, 43, 45, 113, 115, 118, 123, 124}, u""},
    {{40}, u"dd-mm-yy h:mm AM/PM"},
    {{41}, u"dd-mm-yyyy hh:mm"},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{53}, u"hh:mm"},
    {{55, 57, 58}, u"hh:mm:ss"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"yyyy-m-d h:mm AM/PM"},
    {{97}, u"dd-mm-yyyy HH:mm:ss"},
    {{98}, u"$#,##0_);($#,##0)"},
    {{99}, u"$#,##0_);[Red]($#,##0)"},
    {{100}, u"$#,##0.00_);($#,##0.00)"},
    {{101}, u"$#,##0.00_);[Red]($#,##0.00)"},
    {{102, 111}, u"dd-mm-yyyy;@"},
    {{114}, u"d.m.yy;@"},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{176}, u"₹"},
    {{179}, uR"(_ ₹* #,##0.00_ ;_ ₹* -#,##0.00_ ;_ ₹* "-"??_ ;_ @_ )"},
    {{180}, uR"(_ ₹* #,##0_ ;_ ₹* -#,##0_ ;_ ₹* "-"_ ;_ @_ )"},
    {{182}, u"#.##0,00_ "},
    {{183}, u"#.##0_ "},
    {{184}, u"h:mm:ss"},
    {{187}, u"₹#,##0.00_);[Red](₹#,##0.00)"},
};

// What comma variants change beyond the separators.

inline constexpr FormatEntry kEuroCommaVariant[] = {
    {{8}, uR"(_-€* #.##0_-;-€* #.##0_-;_-€* "-"_-;_-@_-)"},
    {{9}, uR"(_-€* #.##0,00_-;-€* #.##0,00_-;_-€* "-"??_-;_-@_-)"},
};

inline constexpr FormatEntry kIndiaCommaVariant[] = {
    {{177}, uR"(_-* #.##0,00_-;-* #.##0,00_-;_-* "-"??_-;_-@_-)"},
    {{178}, uR"(_-* #.##0_-;-* #.##0_-;_-* "-"_-;_-@_-)"},
    {{179}, uR"(_ ₹ * #,##0.00_ ;_ ₹ * -#,##0.00_ ;_ ₹ * "-"??_ ;_ @_ )"},
    {{180}, uR"(_ ₹ * #,##0_ ;_ ₹ * -#,##0_ ;_ ₹ * "-"_ ;_ @_ )"},
};

/// What the date-separator variants of en-GB, en-ID and en-PH change beyond the separators.
inline constexpr FormatEntry kBritishTaggedDates[] = {
    {{42}, u"[$-809]d-mmm-yyyy"},    {{46}, u"[$-809]dd-mmm"},
    {{47, 48}, u"[$-809]dd-mmm-yy"}, {{49}, u"[$-809]mmm-yy"},
    {{50}, u"[$-809]mmmm-yy"},       {{51}, u"[$-809]mmmmm"},
    {{52}, u"[$-809]mmmmm-yy"},      {{63}, u""},
    {{89}, u"[$-809]mmm-yyyy"},      {{90}, u"[$-809]dd-mmm-yyyy"},
};

} // namespace crux::numfmt::catalogue
