#include "shell/Master.h"
#include "shell/MenuServices.h"
#include "shell/VictoryMenu.h"

#include "media/ResourceManager.h"

// Kept apart from the services themselves, so that tests build menus over
// managers of their own without the master.
MenuServices& GetGameMenuServices()
{
    MasterClass& master = MasterClass::GetMasterInstance();
    static ManagerMenuServices services(master.GetInputMgr(), master.GetGraphicMgr(), master.GetAudioMgr(),
                                        master.GetProfileMgr());
    return services;
}

VictoryMenu::VictoryMenu(ResourceManager& resources)
    : VictoryMenu(GetGameMenuServices(), resources.GetBigTexture(SourceImage::Victory))
{
}
