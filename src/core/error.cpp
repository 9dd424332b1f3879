// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "error.h"

namespace veradine {

const char *errorTemplate(ErrorCode code)
{
    switch (code) {
    case ErrorCode::EmptyAddress:
        return "the address is empty";
    case ErrorCode::CharacterNotInIpv4:
        return "%1 is not allowed in an IPv4 address";
    case ErrorCode::EmptyOctet:
        return "octet %1 is empty";
    case ErrorCode::OctetTooLong:
        return "octet %1 has more than 3 digits";
    case ErrorCode::OctetTooLarge:
        return "octet %1 is %2, at most 255";
    case ErrorCode::TooManyOctets:
        return "more than 4 octets";
    case ErrorCode::TooFewOctets:
        return "only %1 of 4 octets";
    case ErrorCode::EmptyGroup:
        return "group %1 is empty (\"::\" may stand only once)";
    case ErrorCode::DottedPartNotLast:
        return "a dotted IPv4 part may only end an IPv6 address";
    case ErrorCode::TooManyGroupsBeforeDotted:
        return "too many groups before the dotted IPv4 part";
    case ErrorCode::CharacterNotInIpv6:
        return "%1 is not allowed in an IPv6 address";
    case ErrorCode::GroupTooLong:
        return "group %1 has more than 4 hex digits";
    case ErrorCode::TooManyGroups:
        return "more than 8 groups";
    case ErrorCode::ZoneNotSupported:
        return "zone identifiers (\"%1\") are not supported";
    case ErrorCode::DoubleColonTwice:
        return "\"::\" may stand only once";
    case ErrorCode::TooFewGroups:
        return "only %1 of 8 groups, and no \"::\"";
    case ErrorCode::DoubleColonForNothing:
        return "\"::\" stands for no group: there are 8 already";
    case ErrorCode::WildcardNotNetmask:
        return "%1 is a wildcard mask, not a netmask (the netmask is /%2)";
    case ErrorCode::MaskNotContiguous:
        return "mask %1 is not contiguous: all its 1 bits must come before its 0 bits";
    case ErrorCode::EmptyText:
        return "the text is empty";
    case ErrorCode::LengthMissing:
        return "the prefix length is missing after \"/\"";
    case ErrorCode::Ipv6NeedsSlash:
        return "an IPv6 prefix is written address/length";
    case ErrorCode::Ipv6TakesLength:
        return "an IPv6 prefix takes a length, not a mask";
    case ErrorCode::CharacterNotInLength:
        return "%1 is not allowed in a prefix length";
    case ErrorCode::LengthTooLarge:
        return "prefix length %1 is more than %2";
    case ErrorCode::TextTooLong:
        return "the text has more than %1 characters";
    case ErrorCode::SplitTooShort:
        return "%1 cannot be split into /%2 subnets: they must be at least /%3";
    case ErrorCode::NoSubnets:
        return "the number of subnets must be at least 1";
    case ErrorCode::TooManySubnets:
        return "%1 holds at most %2 subnets, not %3";
    case ErrorCode::NoHosts:
        return "%1 asks for no hosts";
    case ErrorCode::RequestTooLarge:
        return "%1 (%2 hosts) does not fit: %3 has room for %4 hosts at most";
    case ErrorCode::RequestNoRoom:
        return "%1 (%2 hosts, a /%3) does not fit: only %4 addresses of %5 are left after the larger subnets";
    case ErrorCode::FamiliesDiffer:
        return "the first and the last address must be of one family";
    case ErrorCode::RangeReversed:
        return "the first address %1 comes after the last %2";
    case ErrorCode::EmptyCode:
        return "the code is empty";
    case ErrorCode::CodeSetLetter:
        return "a code starts with C (classful) or L (classless), not %1";
    case ErrorCode::CodeLevel:
        return "the level is 1, 2 or 3, not %1";
    case ErrorCode::CodeLetterO:
        return "codes have no letter O: did you mean the digit 0?";
    case ErrorCode::CodeLetterIL:
        return "codes have no letter %1: did you mean the digit 1?";
    case ErrorCode::CodeLetterU:
        return "codes have no letter U: did you mean V?";
    case ErrorCode::CharacterNotInCode:
        return "%1 is not allowed in a code";
    case ErrorCode::CodeTooLong:
        return "the code is too long: it has a letter, a level and 4 characters, as C2-7KQ4";
    case ErrorCode::CodeTooShort:
        return "the code is too short: it has a letter, a level and 4 characters, as C2-7KQ4";
    case ErrorCode::NoAnswer:
        return "there is no answer yet";
    case ErrorCode::CharacterNotInNumber:
        return "%1 is not allowed in a number";
    case ErrorCode::NumberTooLarge:
        return "the number is too large";
    case ErrorCode::NegativeCount:
        return "a count is never negative";
    case ErrorCode::PowerOnlyOfTwo:
        return "only a power of 2 may be written with \"^\", as 2^11";
    case ErrorCode::ExponentMissing:
        return "the exponent is missing after \"^\"";
    case ErrorCode::MixedSeparators:
        return "the digits are grouped with two different separators";
    case ErrorCode::BadGrouping:
        return "digits are grouped in threes from the right, as 2,046";
    case ErrorCode::BadClass:
        return "a class is one letter, A to E";
    case ErrorCode::MaskForm:
        return "write the mask in dotted decimal, or as a length after \"/\"";
    case ErrorCode::PrefixLengthNeeded:
        return "give the prefix length too, as address/length";
    case ErrorCode::Ipv4PrefixAsked:
        return "an IPv4 prefix is asked for";
    case ErrorCode::Ipv6PrefixAsked:
        return "an IPv6 prefix is asked for";
    case ErrorCode::ZoneSuffix:
        return "a reverse zone ends in ip6.arpa (or in-addr.arpa for IPv4)";
    case ErrorCode::EmptyLabel:
        return "label %1 of the zone is empty";
    case ErrorCode::NoSuchPart:
        return "there is no such part";
    case ErrorCode::NotUtf8:
        return "the byte %1 is not UTF-8 text";
    case ErrorCode::JsonExpected:
        return "%1 expected, found %2";
    case ErrorCode::JsonUnexpectedEnd:
        return "the file ends where %1 is expected";
    case ErrorCode::JsonBadEscape:
        return "%1 is not an escape of a JSON string";
    case ErrorCode::JsonControlInString:
        return "a control character must be written as an escape in a JSON string";
    case ErrorCode::JsonBadNumber:
        return "%1 is not a whole number";
    case ErrorCode::JsonTextAfterEnd:
        return "text follows the end of the plan";
    case ErrorCode::NotAPlan:
        return "this is not a Veradine plan: a plan starts with \"format\": \"veradine-plan\" and its version";
    case ErrorCode::NewerPlanVersion:
        return "the plan is of format version %1, newer than this program reads (up to %2)";
    case ErrorCode::BadPlanVersion:
        return "%1 is not a format version: versions are whole numbers from 1";
    case ErrorCode::UnknownMember:
        return "%1 is not a member known here";
    case ErrorCode::MemberTwice:
        return "%1 is given twice";
    case ErrorCode::MemberMissing:
        return "%1 is missing";
    case ErrorCode::MustBeText:
        return "%1 must be a text in quotes";
    case ErrorCode::MustBeNumber:
        return "%1 must be a whole number";
    case ErrorCode::MustBeTextList:
        return "%1 must be a list of texts in quotes, in [ ]";
    case ErrorCode::MustBeObject:
        return "%1 must be an object in { }";
    case ErrorCode::MustBeList:
        return "%1 must be a list in [ ]";
    case ErrorCode::HostBitsSet:
        return "%1 has host bits set: the block is %2";
    case ErrorCode::BlockTwice:
        return "%1 is a block of the plan already";
    case ErrorCode::BlockOutOfOrder:
        return "%1 comes after %2: the blocks are listed in address order";
    case ErrorCode::BlockOutsideParent:
        return "%1 lies outside its parent %2";
    case ErrorCode::ParentNotFound:
        return "the parent %1 of %2 is not a block of the plan";
    case ErrorCode::BlockOutsideRoots:
        return "%1 lies in no root of the plan";
    case ErrorCode::SiblingsOverlap:
        return "%1 overlaps its sibling %2";
    case ErrorCode::BadVlan:
        return "VLAN %1 is not from 1 to 4094";
    case ErrorCode::BadStatus:
        return "%1 is not a status: container, active, reserved or deprecated";
    case ErrorCode::BadColour:
        return "%1 is not a colour: red, orange, yellow, green, teal, blue, purple, pink, brown, grey or #rrggbb";
    case ErrorCode::BadTag:
        return "%1 is not a tag: a tag is not empty, has no control character and is given once";
    case ErrorCode::BadHostRule:
        return "%1 is not a host rule: standard, classic, aws, azure, gcp or oci";
    case ErrorCode::BadSplitMark:
        return "%1 cannot be split into /%2 subnets";
    case ErrorCode::NotInEqualSplit:
        return "%1 must be one of the /%2 subnets of %3, which is split equally";
    case ErrorCode::FileNotRead:
        return "cannot read %1: %2";
    case ErrorCode::FileNotWritten:
        return "cannot write %1: %2";
    case ErrorCode::CsvColumnMissing:
        return "the column %1 is missing";
    case ErrorCode::CsvUnclosedQuote:
        return "the quoted field is not closed";
    case ErrorCode::CsvTextAfterQuote:
        return "%1 follows the closing quote of a field";
    case ErrorCode::CsvFieldCount:
        return "the line has %1 fields, the header %2";
    case ErrorCode::BadKind:
        return "%1 is not a kind: container or leaf";
    case ErrorCode::TableFormatUnknown:
        return "the table is of no format known here: NetBox, phpIPAM, the plan's CSV or a list of prefixes";
    case ErrorCode::ImportOverlapsPlan:
        return "%1 (line %2) overlaps the plan's block %3";
    case ErrorCode::ImportOverlapsImport:
        return "%1 (line %2) overlaps %3 (line %4)";
    case ErrorCode::ImportDuplicatesPlan:
        return "%1 (line %2) is a block of the plan already";
    case ErrorCode::ImportDuplicatesImport:
        return "%1 (line %2) is given on line %3 already";
    case ErrorCode::ImportOutsideRoots:
        return "%1 (line %2) lies in no root of the plan";
    case ErrorCode::ImportFree:
        return "%1 is free in %2";
    case ErrorCode::BlockNotFound:
        return "%1 is not a block of the plan";
    case ErrorCode::AlreadySplit:
        return "%1 is split already: join it first";
    case ErrorCode::NotSplit:
        return "%1 holds no blocks to join";
    case ErrorCode::NotOnNibble:
        return "/%1 is not on a nibble boundary (a multiple of 4): ask for any bit to split there";
    case ErrorCode::DropsFields:
        return "names or notes would be lost (%1 in all, %2 first): confirm to go on";
    case ErrorCode::NoFreeBlock:
        return "%1 has no free /%2 left";
    case ErrorCode::NotFree:
        return "%1 is not free: it overlaps %2";
    case ErrorCode::LargerThanRule:
        return "%1 (%2 hosts) needs a /%3, larger than the largest subnet under %4 (/%5)";
    case ErrorCode::ChangeNotApplicable:
        return "the plan has changed since: %1 is not as the change expects";
    case ErrorCode::Cancelled:
        return "cancelled";
    case ErrorCode::ShareCodeEmpty:
        return "the share code is empty";
    case ErrorCode::CharacterNotInShareCode:
        return "%1 is not allowed in a share code";
    case ErrorCode::ShareCodeCutOff:
        return "the share code is cut off";
    case ErrorCode::ShareCodeDamaged:
        return "the share code is damaged";
    case ErrorCode::ShareCodeNewerFormat:
        return "the share code needs a newer Veradine (its format is %1)";
    case ErrorCode::ShareCodeTooLarge:
        return "the share code holds more than %1 bytes";
    }
    return "";
}

std::string fillTemplate(std::string_view text, const std::vector<std::string> &values)
{
    std::string result;
    result.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                result += values[index];
                ++i;
                continue;
            }
        }
        result += ch;
    }
    return result;
}

} // namespace veradine
