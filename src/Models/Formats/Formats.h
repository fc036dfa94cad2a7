// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Numbers, byte counts and euro amounts as the user reads them, in the locale of the current
// interface language (fr_FR, en_GB, de_DE, es_ES, zh_CN). Safe on any thread; each thread keeps the
// number formatter of each language it wrote a number in.

// A whole number with the locale's grouping ("12 345" in French, "12,345" in English).
QString nombreFormate(qint64 nombre);
// The counted message chosen for `nombre` by the interface language's rule (selonLeNombre),
// translated and filled with the count grouped as nombreFormate writes it ("1 019 fichiers…").
QString compteFormate(qint64 nombre, const QString& singulier, const QString& pluriel);

// A byte count: below 1000 (negative counts included) the translated "%d octets" filled with the
// count; otherwise the count in the largest decimal unit it reaches (kB, MB, GB, TB, PB) with at
// most one fraction digit, in the locale's unit names ("1,5 ko" in French).
QString tailleEnOctets(qint64 octets);

// An amount in euro cents as a currency text ("9,90 €", "€9.90").
QString montantEnEuros(qint64 centimes);
// An amount in euro cents that may hold fractions of a cent (a price per credit), with exactly
// three decimals ("0,045 €").
QString montantEnEurosPrecis(double centimes);
