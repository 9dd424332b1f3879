// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What went wrong, as a value: a code from the catalogue below, where it went wrong, and the values
// its sentence needs. The core never writes an error's sentence itself; each edition makes it in its
// language from the catalogue's English template (errorTemplate): the window through Qt's
// translation, the command line and the web page in English (message()).
//
// Nothing in the core throws: a computation that can fail returns a Result.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace veradine {

// Every error the core reports. The templates name their values %1, %2, ... in the order of
// Error::values.
enum class ErrorCode : std::uint8_t {
    // Addresses and prefixes
    EmptyAddress, // "the address is empty"
    CharacterNotInIpv4, // "%1 is not allowed in an IPv4 address" (%1: the character, quoted)
    EmptyOctet, // "octet %1 is empty"
    OctetTooLong, // "octet %1 has more than 3 digits"
    OctetTooLarge, // "octet %1 is %2, at most 255"
    TooManyOctets, // "more than 4 octets"
    TooFewOctets, // "only %1 of 4 octets"
    EmptyGroup, // "group %1 is empty ("::" may stand only once)"
    DottedPartNotLast, // "a dotted IPv4 part may only end an IPv6 address"
    TooManyGroupsBeforeDotted, // "too many groups before the dotted IPv4 part"
    CharacterNotInIpv6, // "%1 is not allowed in an IPv6 address"
    GroupTooLong, // "group %1 has more than 4 hex digits"
    TooManyGroups, // "more than 8 groups"
    ZoneNotSupported, // "zone identifiers ("%1") are not supported"
    DoubleColonTwice, // ""::" may stand only once"
    TooFewGroups, // "only %1 of 8 groups, and no "::""
    DoubleColonForNothing, // ""::" stands for no group: there are 8 already"
    WildcardNotNetmask, // "%1 is a wildcard mask, not a netmask (the netmask is /%2)"
    MaskNotContiguous, // "mask %1 is not contiguous: all its 1 bits must come before its 0 bits"
    EmptyText, // "the text is empty"
    LengthMissing, // "the prefix length is missing after "/""
    Ipv6NeedsSlash, // "an IPv6 prefix is written address/length"
    Ipv6TakesLength, // "an IPv6 prefix takes a length, not a mask"
    CharacterNotInLength, // "%1 is not allowed in a prefix length"
    LengthTooLarge, // "prefix length %1 is more than %2"
    TextTooLong, // "the text has more than %1 characters"

    // Planning
    SplitTooShort, // "%1 cannot be split into /%2 subnets: they must be at least /%3"
    NoSubnets, // "the number of subnets must be at least 1"
    TooManySubnets, // "%1 holds at most %2 subnets, not %3"
    NoHosts, // "%1 asks for no hosts"
    RequestTooLarge, // "%1 (%2 hosts) does not fit: %3 has room for %4 hosts at most"
    RequestNoRoom, // "%1 (%2 hosts, a /%3) does not fit: only %4 addresses of %5 are left after the larger subnets"
    FamiliesDiffer, // "the first and the last address must be of one family"
    RangeReversed, // "the first address %1 comes after the last %2"

    // Practice: codes
    EmptyCode, // "the code is empty"
    CodeSetLetter, // "a code starts with C (classful) or L (classless), not %1"
    CodeLevel, // "the level is 1, 2 or 3, not %1"
    CodeLetterO, // "codes have no letter O: did you mean the digit 0?"
    CodeLetterIL, // "codes have no letter %1: did you mean the digit 1?"
    CodeLetterU, // "codes have no letter U: did you mean V?"
    CharacterNotInCode, // "%1 is not allowed in a code"
    CodeTooLong, // "the code is too long: it has a letter, a level and 4 characters, as C2-7KQ4"
    CodeTooShort, // "the code is too short: it has a letter, a level and 4 characters, as C2-7KQ4"

    // Practice: answers
    NoAnswer, // "there is no answer yet"
    CharacterNotInNumber, // "%1 is not allowed in a number"
    NumberTooLarge, // "the number is too large"
    NegativeCount, // "a count is never negative"
    PowerOnlyOfTwo, // "only a power of 2 may be written with "^", as 2^11"
    ExponentMissing, // "the exponent is missing after "^""
    MixedSeparators, // "the digits are grouped with two different separators"
    BadGrouping, // "digits are grouped in threes from the right, as 2,046"
    BadClass, // "a class is one letter, A to E"
    MaskForm, // "write the mask in dotted decimal, or as a length after "/""
    PrefixLengthNeeded, // "give the prefix length too, as address/length"
    Ipv4PrefixAsked, // "an IPv4 prefix is asked for"
    Ipv6PrefixAsked, // "an IPv6 prefix is asked for"
    ZoneSuffix, // "a reverse zone ends in ip6.arpa (or in-addr.arpa for IPv4)"
    EmptyLabel, // "label %1 of the zone is empty"
    NoSuchPart, // "there is no such part"

    // Plans: reading a file (item: the line, position: the column, both from 1)
    NotUtf8, // "the byte %1 is not UTF-8 text"
    JsonExpected, // "%1 expected, found %2"
    JsonUnexpectedEnd, // "the file ends where %1 is expected"
    JsonBadEscape, // "%1 is not an escape of a JSON string"
    JsonControlInString, // "a control character must be written as an escape in a JSON string"
    JsonBadNumber, // "%1 is not a whole number"
    JsonTextAfterEnd, // "text follows the end of the plan"
    NotAPlan, // "this is not a Veradine plan: a plan starts with "format": "veradine-plan" and its version"
    NewerPlanVersion, // "the plan is of format version %1, newer than this program reads (up to %2)"
    BadPlanVersion, // "%1 is not a format version: versions are whole numbers from 1"
    UnknownMember, // "%1 is not a member known here"
    MemberTwice, // "%1 is given twice"
    MemberMissing, // "%1 is missing"
    MustBeText, // "%1 must be a text in quotes"
    MustBeNumber, // "%1 must be a whole number"
    MustBeTextList, // "%1 must be a list of texts in quotes, in [ ]"
    MustBeObject, // "%1 must be an object in { }"
    MustBeList, // "%1 must be a list in [ ]"
    HostBitsSet, // "%1 has host bits set: the block is %2"
    BlockTwice, // "%1 is a block of the plan already"
    BlockOutOfOrder, // "%1 comes after %2: the blocks are listed in address order"
    BlockOutsideParent, // "%1 lies outside its parent %2"
    ParentNotFound, // "the parent %1 of %2 is not a block of the plan"
    BlockOutsideRoots, // "%1 lies in no root of the plan"
    SiblingsOverlap, // "%1 overlaps its sibling %2"
    BadVlan, // "VLAN %1 is not from 1 to 4094"
    BadStatus, // "%1 is not a status: container, active, reserved or deprecated"
    BadColour, // "%1 is not a colour: red, orange, yellow, green, teal, blue, purple, pink, brown, grey or #rrggbb"
    BadTag, // "%1 is not a tag: a tag is not empty, has no control character and is given once"
    BadHostRule, // "%1 is not a host rule: standard, classic, aws, azure, gcp or oci"
    BadSplitMark, // "%1 cannot be split into /%2 subnets"
    NotInEqualSplit, // "%1 must be one of the /%2 subnets of %3, which is split equally"
    FileNotRead, // "cannot read %1: %2"
    FileNotWritten, // "cannot write %1: %2"
    // Plans: importing a table (item: the line, position: the column)
    CsvColumnMissing, // "the column %1 is missing"
    CsvUnclosedQuote, // "the quoted field is not closed"
    CsvTextAfterQuote, // "%1 follows the closing quote of a field"
    CsvFieldCount, // "the line has %1 fields, the header %2"
    BadKind, // "%1 is not a kind: container or leaf"
    // Plans: import and check (item: the line of the table, position: the column; a finding's
    // sentence names its lines itself)
    TableFormatUnknown, // "the table is of no format known here: NetBox, phpIPAM, the plan's CSV or a list of prefixes"
    ImportOverlapsPlan, // "%1 (line %2) overlaps the plan's block %3"
    ImportOverlapsImport, // "%1 (line %2) overlaps %3 (line %4)"
    ImportDuplicatesPlan, // "%1 (line %2) is a block of the plan already"
    ImportDuplicatesImport, // "%1 (line %2) is given on line %3 already"
    ImportOutsideRoots, // "%1 (line %2) lies in no root of the plan"
    ImportFree, // "%1 is free in %2"
    // Plans: operations
    BlockNotFound, // "%1 is not a block of the plan"
    AlreadySplit, // "%1 is split already: join it first"
    NotSplit, // "%1 holds no blocks to join"
    NotOnNibble, // "/%1 is not on a nibble boundary (a multiple of 4): ask for any bit to split there"
    DropsFields, // "names or notes would be lost (%1 in all, %2 first): confirm to go on"
    NoFreeBlock, // "%1 has no free /%2 left"
    NotFree, // "%1 is not free: it overlaps %2"
    LargerThanRule, // "%1 (%2 hosts) needs a /%3, larger than the largest subnet under %4 (/%5)"
    ChangeNotApplicable, // "the plan has changed since: %1 is not as the change expects"
    Cancelled, // "cancelled"

    // Share codes (position: the offending character of the code's text, from 1; 0 for the whole code)
    ShareCodeEmpty, // "the share code is empty"
    CharacterNotInShareCode, // "%1 is not allowed in a share code" (%1: the character, quoted)
    ShareCodeCutOff, // "the share code is cut off"
    ShareCodeDamaged, // "the share code is damaged"
    ShareCodeNewerFormat, // "the share code needs a newer Veradine (its format is %1)"
    ShareCodeTooLarge, // "the share code holds more than %1 bytes"
};

// The English template of a code, with %1, %2, ... for its values: the catalogue every edition
// makes its sentences from (the window passes it through Qt's translation, context "veradine").
const char *errorTemplate(ErrorCode code);

// A template with each %n (n from 1 to 9) replaced by the n-th value; a %n with no value stays.
std::string fillTemplate(std::string_view text, const std::vector<std::string> &values);

struct Error
{
    ErrorCode code = ErrorCode::EmptyText;
    // Where in the text: the first offending character, counted in characters (code points) from
    // 1; 0 when the text as a whole is at fault, as an empty one is.
    std::size_t position = 0;
    // Which item of a list is at fault (a request, a line), from 1; 0 when none is.
    std::size_t item = 0;
    std::vector<std::string> values; // what the sentence needs, as text

    Error() = default;
    Error(ErrorCode c, std::size_t pos, std::initializer_list<std::string> vals = {})
        : code(c)
        , position(pos)
        , values(vals)
    {
    }
    static Error atItem(ErrorCode c, std::size_t itemNumber, std::initializer_list<std::string> vals = {})
    {
        Error e(c, 0, vals);
        e.item = itemNumber;
        return e;
    }

    // The sentence in English.
    std::string message() const { return fillTemplate(errorTemplate(code), values); }

    friend bool operator==(const Error &, const Error &) = default;
};

// A value or the error that kept it from being made. Nothing here throws: asking an error for its
// value (or a value for its error) is a mistake the caller rules out with ok() first; it ends the
// program at once rather than read what is not there.
template <class T>
class Result
{
public:
    Result(T value)
        : m_content(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_content(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_content.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *checked(std::get_if<0>(&m_content)); }
    T &value() { return *checked(std::get_if<0>(&m_content)); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const Error &error() const { return *checked(std::get_if<1>(&m_content)); }

private:
    template <class P>
    static P *checked(P *pointer)
    {
        if (pointer == nullptr)
            std::abort();
        return pointer;
    }
    std::variant<T, Error> m_content;
};

} // namespace veradine
