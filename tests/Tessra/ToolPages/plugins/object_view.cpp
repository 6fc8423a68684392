// A plug-in whose page entry hands back an object that is not a widget, and which
// reports a negative number of toolbar items but exports a single toolbar view;
// installed as "cn.example.many" it reports far more toolbar items than fit.
#include "TessraCore/Host/PluginAPI/tessra_plugin.h"

#include <QLabel>
#include <QObject>

#include <cstring>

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

int32_t tessra_plugin_toolbar_item_count(const char* context_json)
{
    return std::strstr(context_json, "cn.example.many") != nullptr ? 100000 : -3;
}

void* tessra_plugin_make_toolbar_item(const char*, int32_t index)
{
    auto* label = new QLabel(QString::number(index));
    label->setObjectName("many.item");
    return label;
}

void* tessra_plugin_make_toolbar_view(const char*)
{
    auto* label = new QLabel("object toolbar");
    label->setObjectName("object.toolbar");
    return label;
}
