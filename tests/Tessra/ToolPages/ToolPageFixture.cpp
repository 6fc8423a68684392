/*
 * Supplies the plug-ins, the model and the page windows that the tool page tests run on, and the
 * means to hold a command in mid-run. A built-in plug-in with an inline interface schema is added
 * to every model; its handlers share a gate and an argument log with the test, both guarded by
 * mutexes. A test starts the model, shows a page and then releases the gate to decide when a slow
 * command answers. On teardown the gate opens before the model goes.
 */
#include "tests/Tessra/ToolPages/ToolPageFixture.h"

#include "Tessra/Model/ContainerServices.h"
#include "TessraCore/Host/BuiltinCatalog.h"
#include "TessraCore/Host/PluginRegistry.h"
#include "TessraCore/Package/UISchema.h"

#include "tests/TessraCore/Runtime/RuntimeFixtures.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace tessra::test {

// Blocks the calling handler until its turn. Calls are numbered on arrival and `m_released` is a
// running total: with calls 1 and 2 waiting, one `releaseNext` makes it 1, so call 1 returns
// "answer 1" and call 2 stays. A release made in advance lets the next call through at once.
std::string CommandGate::pass()
{
    std::unique_lock lock(m_mutex);
    const int call = ++m_calls;
    // The condition is checked before sleeping and after each wake-up, so neither an early release
    // nor a spurious wake-up does harm.
    m_changed.wait(lock, [&] { return m_open || m_released >= call; });
    ++m_returned;
    return "answer " + std::to_string(call);
}

void CommandGate::releaseNext()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_released;
    }
    // All must be woken because each call waits for its own number. Waking one might pick call 2,
    // which would sleep again while call 1 is never told.
    m_changed.notify_all();
}

// Nothing closes the gate again, so later calls pass straight through too.
void CommandGate::openForGood()
{
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_changed.notify_all();
}

int CommandGate::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Counts a released call until it has woken and counted itself as returned, so 0 means that no
// handler is blocked here.
int CommandGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_calls - m_returned;
}

void ArgumentLog::record(std::vector<std::string> arguments)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(arguments));
}

// Returns a copy, so a test can go through it while further commands are recorded.
std::vector<std::vector<std::string>> ArgumentLog::all() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

namespace {

// Every section kind; the command sections in the order the tests index them.
constexpr const char* kSchema = R"json({
  "pages": [
    {
      "id": "main",
      "title": "命令",
      "sections": [
        { "type": "text", "title": "说明", "body": "<b>x</b><img src=\"y\"> 保持原样" },
        { "type": "keyValue", "title": "状态", "items": [
          { "label": "版本", "value": "1.2.0" },
          { "label": "路径", "value": "/Users/example/Library/Application Support/Tessra/PluginData/cn.example.commands" },
          { "label": "schema.command.run", "value": "按原样显示" } ] },
        { "type": "keyValue", "items": [ { "label": "Single", "value": "one row" } ] },
        { "type": "notice", "level": "info", "text": "提示信息" },
        { "type": "notice", "level": "warning", "text": "注意：这一步会修改设置" },
        { "type": "notice", "level": "danger", "text": "危险操作" },
        { "type": "command", "title": "不带输入", "command": "echo" },
        { "type": "command", "title": "可选输入", "command": "echo",
          "input": { "label": "名称", "placeholder": "可以留空", "required": false } },
        { "type": "command", "title": "必填输入", "command": "echo", "danger": true,
          "input": { "label": "主机名", "placeholder": "example.local", "required": true },
          "confirmation": "对 {input} 执行？再次确认 {input}" },
        { "type": "command", "title": "慢命令", "command": "slow", "timeout": 2 },
        { "type": "command", "title": "出错的命令", "command": "throws" },
        { "type": "command", "command": "padded" }
      ]
    },
    {
      "id": "second",
      "title": "第二页",
      "sections": [ { "type": "text", "body": "第二页的内容" } ]
    }
  ]
})json";

} // namespace

// The handlers hold their own shared pointers to the gate and the log, so both live as long as any
// copy of the descriptor.
BuiltinPluginDescriptor commandsDescriptor(std::shared_ptr<CommandGate> gate, std::shared_ptr<ArgumentLog> arguments)
{
    BuiltinPluginDescriptor descriptor;
    PluginManifest& manifest = descriptor.manifest;
    manifest.id = std::string(kCommandsID);
    manifest.name = "命令示例";
    manifest.version = "1.0.0";
    manifest.runtime.type = PluginRuntimeType::native;
    // These IDs must match the keys in `descriptor.commands` below and the "command" values in the
    // schema; a new command needs all of them.
    for (const char* id : {"echo", "slow", "throws", "padded"})
        manifest.commands.push_back(PluginCommandDeclaration{.id = id, .description = id});
    // Malformed JSON throws here, so a mistake in the schema text fails each test that starts a
    // model.
    manifest.ui = nlohmann::json::parse(kSchema).get<UISchema>();

    descriptor.commands["echo"] = [arguments](const BuiltinCommandContext& context) {
        arguments->record(context.arguments);
        // Answering as a JSON array keeps cases apart that joined text would blur: no arguments
        // give `[]`, one empty argument gives `[""]`.
        return CommandResult::ok(nlohmann::json(context.arguments).dump());
    };
    descriptor.commands["slow"] = [gate](const BuiltinCommandContext&) { return CommandResult::ok(gate->pass()); };
    // The return type has to be written out: the body only throws, so it would be deduced as void
    // and not fit the handler type.
    descriptor.commands["throws"] = [](const BuiltinCommandContext&) -> CommandResult {
        throw std::runtime_error("磁盘已满，无法写入");
    };
    descriptor.commands["padded"] = [](const BuiltinCommandContext&) {
        return CommandResult::ok("\n\n  第一行\n第二行  \n\n");
    };
    return descriptor;
}

// Has neither commands nor a schema. With `std::nullopt` the descriptor names no page at all.
BuiltinPluginDescriptor pageDescriptor(const std::string& pluginID, std::optional<std::string> pageIdentifier)
{
    BuiltinPluginDescriptor descriptor;
    descriptor.manifest.id = pluginID;
    descriptor.manifest.name = pluginID;
    descriptor.manifest.version = "1.0.0";
    descriptor.manifest.runtime.type = PluginRuntimeType::native;
    descriptor.pageIdentifier = std::move(pageIdentifier);
    return descriptor;
}

// A missing file is not reported as such: the parser gets no input and throws a parse error.
PluginManifest manifestFixture(const std::string& name)
{
    std::ifstream file(std::filesystem::path(TESSRA_TEST_FIXTURES) / "manifests" / name);
    return nlohmann::json::parse(file).get<PluginManifest>();
}

ToolPageTest::~ToolPageTest()
{
    // No handler may still wait when the container goes.
    gate->openForGood();
    // Events are handled while waiting, so handlers can finish as the loop runs. A timeout is
    // recorded as a failure, and teardown still goes on.
    EXPECT_TRUE(handleEventsUntil([this] { return gate->waiting() == 0; }));
    model.reset();
    // Handles what the model's end has posted while the fixture's members still exist.
    QApplication::processEvents();
}

// The reference returned is valid until the model is reset or started again. `builtins` is taken
// by value because the command plug-in is appended to it.
TessraAppModel& ToolPageTest::startModel(const std::vector<PluginInstallation>& records,
                                         std::vector<BuiltinPluginDescriptor> builtins)
{
    builtins.push_back(commandsDescriptor(gate, arguments));
    // The lambda refers to this call's locals and moves `builtins` away, so it may run only once
    // and before `startModel` returns.
    model = std::make_unique<TessraAppModel>([&](const RepositoryConfig& defaultRepository) {
        auto container = std::make_unique<TessraServices>(paths(), testHost(), BuiltinCatalog(std::move(builtins)),
                                                          std::vector<RepositoryConfig>{defaultRepository});
        // The records must be in the registry before `bootstrap`, so that it starts with them in
        // place.
        for (const PluginInstallation& record : records)
            container->registry().upsert(record, false);
        container->bootstrap();
        return std::make_unique<ContainerServices>(std::move(container));
    });
    return *model;
}

// Needs a started model, since the page is given the bare pointer.
ToolPage& ToolPageTest::showPage(const std::string& pluginID, QSize size)
{
    auto* page = new ToolPage(model.get(), pluginID);
    showInWindow(page, size);
    return *page;
}

void ToolPageTest::reloadLists()
{
    bool done = false;
    model->reloadLists([&done] { done = true; });
    // The lists are current only after the callback. On a timeout the test fails, but the
    // assertion leaves just this method and the caller carries on.
    ASSERT_TRUE(handleEventsUntil([&done] { return done; }));
}

} // namespace tessra::test

namespace tessra::test {

void ToolPageTest::markDisabled(std::string_view pluginID)
{
    // Changes the registry behind the model's back, so the model's lists show the plug-in as
    // disabled only after the reload that follows.
    container().registry().mutate(pluginID, false, [](PluginInstallation& stored) { stored.enabled = false; });
    reloadLists();
}

} // namespace tessra::test
