#pragma once

/** True while the installation run writes the product files; every quit
    request is dropped meanwhile. Message thread only.
*/
extern bool isInstalling;
