// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Reglages/AppSettings.h"

#include "platform/Defaults/UserDefaults.h"

using namespace Qt::StringLiterals;

// Each correction runs once per user, under a flag named after what it does, and writes its values
// and then its flag straight into user defaults, although the settings are still loading. None of
// them reports to the settings synchronisation.

namespace {
bool drapeauLeve(const UserDefaults& defaults, const QString& cle)
{
    return defaults.boolean(cle).value_or(false);
}
} // namespace

// The keyword cap of earlier versions was 30 by default; it became 20.
void AppSettings::corrigerLeNombreDeMotsCles()
{
    const QString drapeau = u"targetTagCount20Applied"_s;
    if (drapeauLeve(defaults, drapeau))
        return;
    if (valeurs.targetTagCount == 30) {
        setTargetTagCount(20);
        defaults.set(cleStockee(Reglage::targetTagCount), qint64(20));
    }
    defaults.set(drapeau, true);
}

// The text rules had a master switch. When it was on, its accent rule lives on (as a stored
// "stripDiacritics", folded into asciiOnly next); when it was off, every rule is cleared.
void AppSettings::migrerReglesSansInterrupteur()
{
    const QString drapeau = u"reglesSansInterrupteur"_s;
    if (drapeauLeve(defaults, drapeau))
        return;
    if (drapeauLeve(defaults, u"sanitizeMetadata"_s)) {
        if (!defaults.object(u"stripDiacritics"_s).isValid())
            defaults.set(u"stripDiacritics"_s, true);
    } else {
        defaults.set(u"stripDiacritics"_s, false);
        defaults.set(cleStockee(Reglage::asciiOnly), false);
        defaults.set(cleStockee(Reglage::uppercaseMetadata), false);
        defaults.set(cleStockee(Reglage::forbiddenCharacters), QString());
        setAsciiOnly(false);
        setUppercaseMetadata(false);
        setForbiddenCharacters(QString());
    }
    defaults.remove(u"sanitizeMetadata"_s);
    defaults.remove(u"sanitizeFileNames"_s);
    defaults.set(drapeau, true);
}

// Removing accents was a rule of its own; ASCII only now covers it.
void AppSettings::migrerAccentsEtASCIIReunis()
{
    const QString drapeau = u"accentsEtASCIIReunis"_s;
    if (drapeauLeve(defaults, drapeau))
        return;
    if (drapeauLeve(defaults, u"stripDiacritics"_s)) {
        setAsciiOnly(true);
        defaults.set(cleStockee(Reglage::asciiOnly), true);
    }
    defaults.remove(u"stripDiacritics"_s);
    defaults.set(drapeau, true);
}
