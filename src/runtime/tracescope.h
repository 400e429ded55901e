#pragma once

#include <crux/runtime/perfproxy.h>

#include <QtGlobal>

namespace crux {

/// Marks the rest of a block for the tracing library. Without it, this costs the test of a flag.
///
///     static const PerfProxy::KEnvState traceIds("translateHotKey", "");
///     const TraceScope trace(traceIds);
class TraceScope
{
public:
    explicit TraceScope(const PerfProxy::KEnvState& ids)
        : m_nameId(ids.nameId), m_detailId(ids.detailId)
    {
        if (m_begun)
            PerfProxy::PerfLogBegin(kCategory, m_nameId, m_detailId);
    }

    /// Takes the ids from the tracing library at every beginning.
    explicit TraceScope(const char* name)
    {
        if (m_begun)
            PerfProxy::PerfLogBegin2(kCategory, name, "", &m_nameId, &m_detailId);
    }

    ~TraceScope()
    {
        if (m_begun && PerfProxy::g_perfToolEnabled)
            PerfProxy::PerfLogEnd(kCategory, m_nameId, m_detailId);
    }

private:
    Q_DISABLE_COPY_MOVE(TraceScope)

    static constexpr unsigned short kCategory = 1;

    const bool m_begun = PerfProxy::g_perfToolEnabled;
    unsigned short m_nameId = 0;
    unsigned short m_detailId = 0;
};

} // namespace crux
