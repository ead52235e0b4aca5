/*
 * Keeps one fixed table that ties each template category to its keys, its two settings fields and
 * its defaults, and answers look-ups in it. The accessors for the selected template and paper find
 * the category's entry, then apply its member pointer to the global settings record. They return
 * references, so assigning through one changes the setting itself.
 */
#include "covers/template_categories.h"

const QList<TemplateCategoryInfo>& template_categories()
{
    using C = TemplateCategory;
    using R = SettingsRecord;
    // The entries must stand in the order of the enum, because category_info uses the enum value
    // as the index: vhs is 5 and takes the sixth entry. An entry out of place would give a
    // category another one's settings.
    static const QList<TemplateCategoryInfo> categories = {
        {C::disc, QStringLiteral("Disc"), QStringLiteral("Disc_Template"), QStringLiteral("Disc_Paper"),
         &R::Disc_Template, &R::Disc_Paper, QStringLiteral("Avery [US] Regular"), QStringLiteral("8 1/2 x 11")},
        {C::jewel, QStringLiteral("Jewel"), QStringLiteral("Jewel_Template"), QStringLiteral("Jewel_Paper"),
         &R::Jewel_Template, &R::Jewel_Paper, QStringLiteral("Avery [US] Regular"), QStringLiteral("8 1/2 x 11")},
        {C::dvd, QStringLiteral("DVD"), QStringLiteral("DVD_Template"), QStringLiteral("DVD_Paper"), &R::DVD_Template,
         &R::DVD_Paper, QStringLiteral("Alpha Single DVD Case [Legal]"), QStringLiteral("8 1/2 x 14")},
        {C::inlay, QStringLiteral("Inlay"), QStringLiteral("Inlay_Template"), QStringLiteral("Inlay_Paper"),
         &R::Inlay_Template, &R::Inlay_Paper, QStringLiteral("No Fold Inlay"), QStringLiteral("8 1/2 x 11")},
        {C::minidisc_jewel, QStringLiteral("MiniDisc_Jewel"), QStringLiteral("MiniDisc_Jewel_Template"),
         QStringLiteral("MiniDisc_Jewel_Paper"), &R::MiniDisc_Jewel_Template, &R::MiniDisc_Jewel_Paper,
         QStringLiteral("Generic Mini-Disc Case"), QStringLiteral("8 1/2 x 11")},
        {C::vhs, QStringLiteral("VHS"), QStringLiteral("VHS_Template"), QStringLiteral("VHS_Paper"), &R::VHS_Template,
         &R::VHS_Paper, QStringLiteral("Generic VHS"), QStringLiteral("8 1/2 x 11")},
        {C::zipdisc, QStringLiteral("ZipDisc"), QStringLiteral("ZipDisc_Template"), QStringLiteral("ZipDisc_Paper"),
         &R::ZipDisc_Template, &R::ZipDisc_Paper, QStringLiteral("Generic Zip Cover"), QStringLiteral("8 1/2 x 11")},
    };
    return categories;
}

const TemplateCategoryInfo& category_info(TemplateCategory category)
{
    return template_categories().at(static_cast<int>(category));
}

std::optional<TemplateCategory> category_of_type_key(const QString& type_key)
{
    for (const TemplateCategoryInfo& c : template_categories()) {
        if (c.type_key == type_key)
            return c.category;
    }
    return std::nullopt;
}

QString& template_setting(TemplateCategory category)
{
    // For dvd the pointer is &SettingsRecord::DVD_Template, so this yields settings.DVD_Template.
    return settings.*(category_info(category).template_setting);
}

QString& paper_setting(TemplateCategory category)
{
    return settings.*(category_info(category).paper_setting);
}
