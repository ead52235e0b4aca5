#include "freshen/wizard_engine.h"

#include "freshen/ui/frm_wizard.h"
#include "net/async_get.h"

namespace freshen {

struct wizard_engine::state {
    net::AsyncGet list_get;
    qint64 received = 0;
    qint64 done_kb = 0;
    qint64 total_kb = 0;
    qint64 current_kb = 0;
};

wizard_engine::wizard_engine(QObject* parent) : QObject(parent), m_state(std::make_unique<state>()) {}

wizard_engine::~wizard_engine() = default;

void wizard_engine::fetch_list() {}

bool wizard_engine::list_busy() const
{
    return m_state->list_get.busy();
}

bool wizard_engine::read_list()
{
    return false;
}

std::vector<wizard_engine::offer> wizard_engine::build_choice_list(const scan_result&)
{
    return {};
}

void wizard_engine::set_checked(int, bool) {}

void wizard_engine::start_downloads() {}

qint64 wizard_engine::received_bytes() const
{
    return m_state->received;
}

qint64 wizard_engine::done_kb() const
{
    return m_state->done_kb;
}

qint64 wizard_engine::total_kb() const
{
    return m_state->total_kb;
}

qint64 wizard_engine::current_kb() const
{
    return m_state->current_kb;
}

void wizard_engine::cancel() {}

void wizard_engine::start_next_download() {}

void wizard_engine::download_finished() {}

}  // namespace freshen
