// A plug-in whose page entry hands back an object that is not a widget, and which
// reports a negative number of toolbar items but exports a single toolbar view.
#include "TessraCore/Host/PluginAPI/tessra_plugin.h"

#include <QLabel>
#include <QObject>

int32_t tessra_plugin_api_version(void)
{
    return TESSRA_PLUGIN_API_VERSION;
}

char* tessra_plugin_run_command(const char*, const char*)
{
    static char reply[] = R"({"ok":true,"message":"object"})";
    return reply;
}

void* tessra_plugin_make_view(const char*)
{
    return new QObject;
}

int32_t tessra_plugin_toolbar_item_count(const char*)
{
    return -3;
}

void* tessra_plugin_make_toolbar_item(const char*, int32_t)
{
    return new QLabel("never asked for");
}

void* tessra_plugin_make_toolbar_view(const char*)
{
    auto* label = new QLabel("object toolbar");
    label->setObjectName("object.toolbar");
    return label;
}
