// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/FabriquesDeLAide.h"

#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "Views/Aide/FeuilleLegale.h"
#include "Views/Aide/FormulaireAide.h"

// Makes the help form and the legal sheet, each call returning a new dialog built with the given
// parent.
QDialog* nouveauFormulaireAide(QWidget* parent)
{
    return new FormulaireAide(AppSettings::shared(), PVAccount::shared(), parent);
}

std::function<QDialog*(QWidget* parent)> fabriqueDuFormulaireAide(AppSettings& settings, PVAccount& compte)
{
    // Captured by reference: `settings` and `compte` must outlive the returned function.
    return [&settings, &compte](QWidget* parent) -> QDialog* { return new FormulaireAide(settings, compte, parent); };
}

QDialog* nouvelleFeuilleLegale(QWidget* parent, PageLegale page)
{
    return new FeuilleLegale(page, parent);
}
