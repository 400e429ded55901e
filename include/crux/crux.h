#pragma once

/// \file
/// All of Crux in one include. Each header below opens with what its area is for.

#include <crux/runtime/cache.h>
#include <crux/runtime/cachedtr.h>
#include <crux/runtime/configsreader.h>
#include <crux/runtime/dirs.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/l10n.h>
#include <crux/runtime/muisettings.h>
#include <crux/runtime/perfproxy.h>
#include <crux/runtime/settings.h>
#include <crux/runtime/translators.h>

#include <crux/product/configs.h>
#include <crux/product/cryptconfigsreader.h>
#include <crux/product/des.h>
#include <crux/product/info.h>
#include <crux/product/infocollect.h>
#include <crux/product/onlineparams.h>
#include <crux/product/platform.h>
#include <crux/product/plugins.h>
#include <crux/product/product.h>
#include <crux/product/serverinfo.h>

#include <crux/locale/conversions.h>
#include <crux/locale/lang.h>
#include <crux/locale/lcid.h>
#include <crux/locale/localeobject.h>
#include <crux/locale/measurement.h>
#include <crux/locale/names.h>
#include <crux/locale/sortdictionary.h>
#include <crux/locale/state.h>

#include <crux/compat/dates.h>
#include <crux/compat/filetests.h>
#include <crux/compat/globalmem.h>
#include <crux/compat/memstream.h>
#include <crux/compat/minixml.h>
#include <crux/compat/registry.h>
#include <crux/compat/registryfactories.h>
#include <crux/compat/stream.h>
#include <crux/compat/types.h>
#include <crux/compat/unknown.h>

#include <crux/numfmt/numberformats.h>

#include <crux/tool/xmain.h>
