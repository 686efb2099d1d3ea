// libtidy, loaded the first time a page is checked or laid out. Linked the
// ordinary way it would be mapped at every start, some 0.4 MiB of the
// program's memory at its first frame, of which its tables take a third once
// relocated. These are the library's own entry points the program calls, each
// handing over to the loaded library. Without the library no document is
// ever made: tidyCreate answers null, which the callers report, and the calls
// on a document answer as for a failure.
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include "shell/on_demand.h"

#include <cstring>

namespace {

constexpr char Tidy[] = PAGELORN_TIDY_SONAME;

#define TIDY_ENTRY(name) static const auto real = onDemandEntry<decltype(&::name), Tidy>(#name)

} // namespace

extern "C" {

TidyAttr TIDY_CALL tidyAttrFirst(TidyNode tnod)
{
    TIDY_ENTRY(tidyAttrFirst);
    return real ? real(tnod) : nullptr;
}

ctmbstr TIDY_CALL tidyAttrName(TidyAttr tattr)
{
    TIDY_ENTRY(tidyAttrName);
    return real ? real(tattr) : nullptr;
}

TidyAttr TIDY_CALL tidyAttrNext(TidyAttr tattr)
{
    TIDY_ENTRY(tidyAttrNext);
    return real ? real(tattr) : nullptr;
}

ctmbstr TIDY_CALL tidyAttrValue(TidyAttr tattr)
{
    TIDY_ENTRY(tidyAttrValue);
    return real ? real(tattr) : nullptr;
}

void TIDY_CALL tidyBufAttach(TidyBuffer *buf, byte *bp, uint size)
{
    TIDY_ENTRY(tidyBufAttach);
    if (real)
        real(buf, bp, size);
}

void TIDY_CALL tidyBufDetach(TidyBuffer *buf)
{
    TIDY_ENTRY(tidyBufDetach);
    if (real)
        real(buf);
}

void TIDY_CALL tidyBufFree(TidyBuffer *buf)
{
    TIDY_ENTRY(tidyBufFree);
    if (real)
        real(buf);
}

void TIDY_CALL tidyBufInit(TidyBuffer *buf)
{
    TIDY_ENTRY(tidyBufInit);
    if (real)
        real(buf);
    else
        std::memset(buf, 0, sizeof *buf);
}

int TIDY_CALL tidyCleanAndRepair(TidyDoc tdoc)
{
    TIDY_ENTRY(tidyCleanAndRepair);
    return real ? real(tdoc) : -1;
}

TidyDoc TIDY_CALL tidyCreate(void)
{
    TIDY_ENTRY(tidyCreate);
    return real ? real() : nullptr;
}

TidyDoc TIDY_CALL tidyCreateWithAllocator(TidyAllocator *allocator)
{
    TIDY_ENTRY(tidyCreateWithAllocator);
    return real ? real(allocator) : nullptr;
}

void *TIDY_CALL tidyGetAppData(TidyDoc tdoc)
{
    TIDY_ENTRY(tidyGetAppData);
    return real ? real(tdoc) : nullptr;
}

TidyNode TIDY_CALL tidyGetChild(TidyNode tnod)
{
    TIDY_ENTRY(tidyGetChild);
    return real ? real(tnod) : nullptr;
}

int TIDY_CALL tidyGetMessageColumn(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageColumn);
    return real ? real(tmessage) : -1;
}

ctmbstr TIDY_CALL tidyGetMessageDefault(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageDefault);
    return real ? real(tmessage) : nullptr;
}

TidyDoc TIDY_CALL tidyGetMessageDoc(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageDoc);
    return real ? real(tmessage) : nullptr;
}

ctmbstr TIDY_CALL tidyGetMessageKey(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageKey);
    return real ? real(tmessage) : nullptr;
}

TidyReportLevel TIDY_CALL tidyGetMessageLevel(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageLevel);
    return real ? real(tmessage) : TidyFatal;
}

int TIDY_CALL tidyGetMessageLine(TidyMessage tmessage)
{
    TIDY_ENTRY(tidyGetMessageLine);
    return real ? real(tmessage) : -1;
}

TidyNode TIDY_CALL tidyGetNext(TidyNode tnod)
{
    TIDY_ENTRY(tidyGetNext);
    return real ? real(tnod) : nullptr;
}

TidyNode TIDY_CALL tidyGetRoot(TidyDoc tdoc)
{
    TIDY_ENTRY(tidyGetRoot);
    return real ? real(tdoc) : nullptr;
}

Bool TIDY_CALL tidyInitSource(TidyInputSource *source, void *srcData, TidyGetByteFunc gbFunc,
                              TidyUngetByteFunc ugbFunc, TidyEOFFunc endFunc)
{
    TIDY_ENTRY(tidyInitSource);
    return real ? real(source, srcData, gbFunc, ugbFunc, endFunc) : no;
}

uint TIDY_CALL tidyNodeColumn(TidyNode tnod)
{
    TIDY_ENTRY(tidyNodeColumn);
    return real ? real(tnod) : 0;
}

TidyTagId TIDY_CALL tidyNodeGetId(TidyNode tnod)
{
    TIDY_ENTRY(tidyNodeGetId);
    return real ? real(tnod) : TidyTag_UNKNOWN;
}

TidyNodeType TIDY_CALL tidyNodeGetType(TidyNode tnod)
{
    TIDY_ENTRY(tidyNodeGetType);
    return real ? real(tnod) : TidyNode_Root;
}

uint TIDY_CALL tidyNodeLine(TidyNode tnod)
{
    TIDY_ENTRY(tidyNodeLine);
    return real ? real(tnod) : 0;
}

Bool TIDY_CALL tidyOptSetInt(TidyDoc tdoc, TidyOptionId optId, ulong val)
{
    TIDY_ENTRY(tidyOptSetInt);
    return real ? real(tdoc, optId, val) : no;
}

Bool TIDY_CALL tidyOptSetValue(TidyDoc tdoc, TidyOptionId optId, ctmbstr val)
{
    TIDY_ENTRY(tidyOptSetValue);
    return real ? real(tdoc, optId, val) : no;
}

int TIDY_CALL tidyParseBuffer(TidyDoc tdoc, TidyBuffer *buf)
{
    TIDY_ENTRY(tidyParseBuffer);
    return real ? real(tdoc, buf) : -1;
}

int TIDY_CALL tidyParseSource(TidyDoc tdoc, TidyInputSource *source)
{
    TIDY_ENTRY(tidyParseSource);
    return real ? real(tdoc, source) : -1;
}

int TIDY_CALL tidyParseString(TidyDoc tdoc, ctmbstr content)
{
    TIDY_ENTRY(tidyParseString);
    return real ? real(tdoc, content) : -1;
}

void TIDY_CALL tidyRelease(TidyDoc tdoc)
{
    TIDY_ENTRY(tidyRelease);
    if (real)
        real(tdoc);
}

int TIDY_CALL tidySaveBuffer(TidyDoc tdoc, TidyBuffer *buf)
{
    TIDY_ENTRY(tidySaveBuffer);
    return real ? real(tdoc, buf) : -1;
}

void TIDY_CALL tidySetAppData(TidyDoc tdoc, void *appData)
{
    TIDY_ENTRY(tidySetAppData);
    if (real)
        real(tdoc, appData);
}

int TIDY_CALL tidySetErrorBuffer(TidyDoc tdoc, TidyBuffer *errbuf)
{
    TIDY_ENTRY(tidySetErrorBuffer);
    return real ? real(tdoc, errbuf) : -1;
}

Bool TIDY_CALL tidySetMessageCallback(TidyDoc tdoc, TidyMessageCallback filtCallback)
{
    TIDY_ENTRY(tidySetMessageCallback);
    return real ? real(tdoc, filtCallback) : no;
}

} // extern "C"
