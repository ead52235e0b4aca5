#pragma once
// The seven template categories. Every cover type but the text cover belongs
// to one; a category has a selected template and a selected paper in the
// settings (section TEMPLATE) and a table of templates from Templates.dat,
// whose sections name the category by the same text as the template
// setting's key ("DVD_Template").

#include "app/settings.h"

#include <QList>
#include <QString>

#include <optional>

// In the order of the printer dialog's template lists, 0 to 6.
enum class TemplateCategory { disc, jewel, dvd, inlay, minidisc_jewel, vhs, zipdisc };
inline constexpr int template_category_count = 7;

struct TemplateCategoryInfo {
    TemplateCategory category;
    QString name;       // "Disc"
    QString type_key;   // "Disc_Template": Type in Templates.dat, key of the template setting
    QString paper_key;  // "Disc_Paper": key of the paper setting
    QString SettingsRecord::*template_setting;
    QString SettingsRecord::*paper_setting;
    QString default_template;
    QString default_paper;
};

// All seven, in dialog order.
const QList<TemplateCategoryInfo>& template_categories();
const TemplateCategoryInfo& category_info(TemplateCategory category);

// The category whose Type text is exactly type_key; none otherwise
// ("dvd_template" is none).
std::optional<TemplateCategory> category_of_type_key(const QString& type_key);

// The category's selected template and paper in the settings record.
QString& template_setting(TemplateCategory category);
QString& paper_setting(TemplateCategory category);
