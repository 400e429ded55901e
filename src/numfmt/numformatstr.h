#pragma once

namespace crux::numfmt {

/// The base of both families of format lists, `UbExcelrwStr` and `UbNumFmtStr`, which have one
/// class for each locale. An object is complete once it is constructed.
class UbNumFormatStr
{
public:
    virtual ~UbNumFormatStr() = default;

    /// Loads the locale's formats anew, in the date-separator variant `sign`.
    virtual void initFormats(int sign);

    virtual void loadFormats() {}

    /// Applies the variant `sign`, 1 or 2. Any other sign leaves the list as it is.
    virtual void applyDateSeparator(int sign);

    virtual void applyDateSeparator1() {}
    virtual void applyDateSeparator2() {}

protected:
    UbNumFormatStr() = default;
};

} // namespace crux::numfmt
