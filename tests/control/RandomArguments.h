// The members of the type library, and random arguments for them in memory that ends at a no-access page.
#pragma once

#include "control/Dice.h"
#include "support/Control.h"
#include "support/GuardedBuffer.h"

#include <list>

struct Member {
    std::string name;
    DISPID id;
    WORD flags;
    std::vector<VARTYPE> parameters; // a pointer is VT_BYREF
};

/// Every method, and every property once to get and once to put.
std::vector<Member> MembersOf(IDispatch& control);

/// The arguments of one call. They may be anything but a lie about the room behind a raw pointer, which no
/// callee could find out. Paths are relative and never lead upward.
class RandomArguments {
public:
    /// `blockBytes` is what GetRecBufferSize answers, for the member that goes by it.
    RandomArguments(const Member& member, Dice& dice, long blockBytes, UINT* callback);

    /// In parameter order. The strings are the caller's to free.
    std::vector<VARIANT> values;
    std::string description;

private:
    VARIANT Make(VARTYPE type);
    VARIANT Number(long value);
    VARIANT Text(const std::string& text);
    VARIANT Pointer(VARTYPE type, long bytes);
    VARIANT Array(const Bytes& bytes);
    VARIANT TextArray(const std::string& text);
    VARIANT Variable(const VARIANT& value);
    VARIANT Misfit();
    std::string Path();
    std::string Pairs(std::initializer_list<const char*> keys);
    std::string ValueOf(const std::string& parameter);
    void FitToMember(const std::string& name, long blockBytes, UINT* callback);

    Dice& m_dice;
    std::list<GuardedBuffer> m_buffers;
    std::list<SAFEARRAY> m_arrays;
    std::list<VARIANT> m_variables;
};
