<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BgsoundGroup</name>
    <message>
        <source>加背景音乐</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>根据背景音乐自动调整图片停顿时间</source>
        <translation>Fit the pause to the music</translation>
    </message>
    <message>
        <source>当音频长度 &gt; 视频长度时, 图片循环播放</source>
        <translation>Repeat the pictures while the music lasts</translation>
    </message>
    <message>
        <source>背景音乐</source>
        <translation>Background music</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>试听</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>CaptionGroup</name>
    <message>
        <source>加文字</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>位置：</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>文字：</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>字体：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>字号：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>颜色：</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>文字示例</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>文字帮助</source>
        <translation>Caption help</translation>
    </message>
</context>
<context>
    <name>CaptionMarginDialog</name>
    <message>
        <source>下边距：</source>
        <translation>Bottom:</translation>
    </message>
    <message>
        <source>% (视频高度的百分比)</source>
        <translation>% (of the video height)</translation>
    </message>
    <message>
        <source>左边距：</source>
        <translation>Left:</translation>
    </message>
    <message>
        <source>右边距：</source>
        <translation>Right:</translation>
    </message>
    <message>
        <source>上边距：</source>
        <translation>Top:</translation>
    </message>
    <message>
        <source>【加文字】边距设置</source>
        <translation>Caption margins</translation>
    </message>
    <message>
        <source>说明：边距的值以视频的宽度与高度做为参照依据。</source>
        <translation>Margins are percentages of the video width and height.</translation>
    </message>
    <message>
        <source>【加文字】 位置：【中间下方】的下边距设置</source>
        <translation>Bottom margin of captions at the bottom centre</translation>
    </message>
    <message>
        <source>【加文字】 位置：左上角、左下角、右上角、右下角的边距设置</source>
        <translation>Margins of captions in the four corners</translation>
    </message>
    <message>
        <source>全部使用默认值</source>
        <translation>Use defaults</translation>
    </message>
</context>
<context>
    <name>CustomSizeDialog</name>
    <message>
        <source>自定义视频尺寸</source>
        <translation>Custom video size</translation>
    </message>
    <message>
        <source>设置输出视频的尺寸：</source>
        <translation>Size of the video:</translation>
    </message>
    <message>
        <source>宽：</source>
        <translation>W:</translation>
    </message>
    <message>
        <source>高：</source>
        <translation>H:</translation>
    </message>
</context>
<context>
    <name>DesktopApp</name>
    <message>
        <source>打开项目</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>项目文件 (*.dat)</source>
        <translation>Project files (*.dat)</translation>
    </message>
    <message>
        <source>项目保存到</source>
        <translation>Save project as</translation>
    </message>
    <message>
        <source>视频保存到</source>
        <translation>Save video as</translation>
    </message>
    <message>
        <source>mp4视频 (*.mp4)</source>
        <translation>MP4 videos (*.mp4)</translation>
    </message>
    <message>
        <source>选择图片</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>PNG图片 (*.PNG *.png)</source>
        <translation>PNG pictures (*.PNG *.png)</translation>
    </message>
    <message>
        <source>JPG图片 (*.JPG *.jpg *.jpeg *.JPEG)</source>
        <translation>JPG pictures (*.JPG *.jpg *.jpeg *.JPEG)</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>%1 已存在。
要替换它吗？</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>GifImportCommand</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导入动画</source>
        <translation>Import GIF</translation>
    </message>
</context>
<context>
    <name>InfoWindow</name>
    <message>
        <source>信息 - F2</source>
        <translation>Information - F2</translation>
    </message>
</context>
<context>
    <name>LogoGroup</name>
    <message>
        <source>加图标</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>位置：</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>图标：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>选择...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>图标帮助</source>
        <translation>Logo help</translation>
    </message>
</context>
<context>
    <name>LoopPlayDialog</name>
    <message>
        <source>图片循环播放设置</source>
        <translation>Repeated pictures</translation>
    </message>
    <message>
        <source>当勾选【当音频长度 &gt; 视频长度时, 图片循环播放】选项，同时第一张图片设置为【无动画】时：</source>
        <translation>When the pictures repeat while the music lasts and the first picture has no animation:</translation>
    </message>
    <message>
        <source>第一张图片在循环播放时的过渡动画设置为：</source>
        <translation>The first picture enters each repeat with:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>我的项目</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>添加图片</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>加载宝贝</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>加载淘宝,天猫宝贝图片</source>
        <translation>Add the pictures of a shop product</translation>
    </message>
    <message>
        <source>移除图片</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>导入动画</source>
        <translation>GIF</translation>
    </message>
    <message>
        <source>导入gif动画</source>
        <translation>Import the frames of a GIF animation</translation>
    </message>
    <message>
        <source>向左移动</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>快捷键: Ctrl + ←</source>
        <translation>Shortcut: Ctrl + ←</translation>
    </message>
    <message>
        <source>向右移动</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>快捷键: Ctrl + →</source>
        <translation>Shortcut: Ctrl + →</translation>
    </message>
    <message>
        <source>视频预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>生成视频</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>快捷方式</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>在桌面创建一个快捷方式</source>
        <translation>Put a shortcut on the desktop</translation>
    </message>
    <message>
        <source>官方网站</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>关于软件</source>
        <translation>About</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>图片数量</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>音频长度</source>
        <translation>Music length</translation>
    </message>
    <message>
        <source>视频长度</source>
        <translation>Video length</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
</context>
<context>
    <name>MusicListView</name>
    <message>
        <source>试听</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>选择背景音乐</source>
        <translation>Choose background music</translation>
    </message>
    <message>
        <source>mp3音乐 (*.mp3)</source>
        <translation>MP3 music (*.mp3)</translation>
    </message>
</context>
<context>
    <name>OutputGroup</name>
    <message>
        <source>视频输出设置</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>视频尺寸：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>图片停顿：</source>
        <translation>Pause:</translation>
    </message>
    <message>
        <source>图片停顿</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>生成视频</source>
        <translation>Make video</translation>
    </message>
    <message>
        <source>图片缓慢推移</source>
        <translation>Slow pan</translation>
    </message>
</context>
<context>
    <name>PictureContextMenu</name>
    <message>
        <source>添加图片</source>
        <translation>Add pictures</translation>
    </message>
    <message>
        <source>移除选中</source>
        <translation>Remove selected</translation>
    </message>
    <message>
        <source>移除全部	Ctrl+D</source>
        <translation>Remove all	Ctrl+D</translation>
    </message>
    <message>
        <source>随机排列图片</source>
        <translation>Shuffle the pictures</translation>
    </message>
    <message>
        <source>更换一组动画</source>
        <translation>New random animations</translation>
    </message>
    <message>
        <source>全部设置为该动画</source>
        <translation>This animation for all</translation>
    </message>
    <message>
        <source>自动贴边对角排列文字</source>
        <translation>Captions at the edges, diagonally</translation>
    </message>
    <message>
        <source>自动贴边交叉排列文字</source>
        <translation>Captions at the edges, alternating</translation>
    </message>
    <message>
        <source>自动不贴边对角排列文字</source>
        <translation>Captions inset, diagonally</translation>
    </message>
    <message>
        <source>自动不贴边交叉排列文字</source>
        <translation>Captions inset, alternating</translation>
    </message>
    <message>
        <source>自动中间下方排列文字</source>
        <translation>Captions at the bottom centre</translation>
    </message>
    <message>
        <source>预览该图片动画	F5</source>
        <translation>Show this animation online	F5</translation>
    </message>
</context>
<context>
    <name>PictureListCommands</name>
    <message>
        <source>图片文件(*.JPG;*.GIF;*.PNG;*.BMP;*.TBI)</source>
        <translation>Pictures (*.JPG;*.GIF;*.PNG;*.BMP;*.TBI)</translation>
    </message>
    <message>
        <source>JPG图片</source>
        <translation>JPG pictures</translation>
    </message>
    <message>
        <source>GIF图片</source>
        <translation>GIF pictures</translation>
    </message>
    <message>
        <source>PNG图片</source>
        <translation>PNG pictures</translation>
    </message>
    <message>
        <source>BMP图片</source>
        <translation>BMP pictures</translation>
    </message>
    <message>
        <source>TBI图片</source>
        <translation>TBI pictures</translation>
    </message>
    <message>
        <source>选择图片 - 支持多选</source>
        <translation>Choose pictures - several at once</translation>
    </message>
    <message>
        <source>加载图片中...</source>
        <translation>Loading pictures...</translation>
    </message>
    <message>
        <source>加载图片: %1 / %2</source>
        <translation>Loading pictures: %1 / %2</translation>
    </message>
</context>
<context>
    <name>PictureStrip</name>
    <message>
        <source>点击【添加图片】或把图片拖放到这里</source>
        <translation>Click Add or drop pictures here</translation>
    </message>
    <message>
        <source>图片列表</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>动画</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>数据正在缓冲...</source>
        <translation>Buffering...</translation>
    </message>
    <message>
        <source>提示：视频尺寸设置小一点，预览更流畅。</source>
        <translation>Tip: a smaller video size previews more smoothly.</translation>
    </message>
    <message>
        <source>视频输出设置</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>视频尺寸：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>预览 - 提示：预览窗口显示的效果与最终生成的视频可能会有些差异</source>
        <translation>Preview - the video made may differ slightly from the preview</translation>
    </message>
</context>
<context>
    <name>ProductImportCommand</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>加载宝贝图片</source>
        <translation>Product pictures</translation>
    </message>
</context>
<context>
    <name>ProductImportDialog</name>
    <message>
        <source>主图</source>
        <translation>Main pictures</translation>
    </message>
    <message>
        <source>颜色分类图</source>
        <translation>Colour variants</translation>
    </message>
    <message>
        <source>主图 + 颜色分类图</source>
        <translation>Main + colour variants</translation>
    </message>
    <message>
        <source>加载宝贝图片</source>
        <translation>Product pictures</translation>
    </message>
    <message>
        <source>图片类型：</source>
        <translation>Pictures:</translation>
    </message>
    <message>
        <source>宝贝网址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止中...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>处理进度</source>
        <translation>Making the video</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>视频文件已生成，是否要查看该视频？</source>
        <translation>The video is ready. Do you want to watch it?</translation>
    </message>
    <message>
        <source>无法创建播放视频的HTML文件，但这不影响新生成的mp4视频文件的正常使用。

你可以从网上下载：射手影音 来播放视频。</source>
        <translation>The page that plays the video could not be made; the MP4 video itself is fine.

Any video player can play it.</translation>
    </message>
    <message>
        <source>没有找到可以播放视频的程序或网页浏览器，已打开视频所在的文件夹。

视频文件：%1</source>
        <translation>No video player or web browser was found, so the video&apos;s folder was opened.

Video: %1</translation>
    </message>
    <message>
        <source>没有找到可以播放视频的程序或网页浏览器。

视频文件：%1</source>
        <translation>No video player or web browser was found.

Video: %1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>显示主窗口</source>
        <translation>Show the window</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>关于图标</source>
        <translation>About the logo</translation>
    </message>
    <message>
        <source>视频长度: 00:00:00</source>
        <translation>Video: 00:00:00</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>视频背景填充色</source>
        <translation>Fill colour</translation>
    </message>
    <message>
        <source>生成视频的默认文件名</source>
        <translation>Video file name</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>None</translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation>Current time</translation>
    </message>
    <message>
        <source>第一张图片的文件名</source>
        <translation>First picture&apos;s name</translation>
    </message>
    <message>
        <source>【加文字】边距设置...</source>
        <translation>Caption margins...</translation>
    </message>
    <message>
        <source>图片循环播放设置...</source>
        <translation>Repeated pictures...</translation>
    </message>
    <message>
        <source>关闭窗口时</source>
        <translation>Close button</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Quits the program</translation>
    </message>
    <message>
        <source>窗口隐藏到系统托盘中</source>
        <translation>Hides the window in the tray</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>在桌面上成功创建了一个快捷方式</source>
        <translation>A shortcut is now on the desktop.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>在桌面上创建快捷方式失败</source>
        <translation>The shortcut could not be put on the desktop.</translation>
    </message>
    <message>
        <source>在您的电脑中没有找到必需的 [黑体] 和 [楷体] 字体，目前无法在视频中添加文字。

是否要下载该字体？</source>
        <translation>The caption fonts [黑体] and [楷体] are not on this computer, so captions cannot be added yet.

Do you want to download them?</translation>
    </message>
    <message>
        <source>文字的字体、字号、颜色是统一设置的，可以设置每一张图片文字显示的位置和内容，也可以在图片上点右键选择自动设置文字的位置。

在加文字的情况下，图片停顿时间最好大于1.3秒。</source>
        <translation>Font, size and colour apply to every caption; each picture has its own caption text and place. Right-click the pictures to place all captions at once.

With captions, a pause of more than 1.3 s reads best.</translation>
    </message>
    <message>
        <source>PNG、JPG格式的图片都可以做为图标，但是建议您使用 [透明背景的PNG图片] 做图标。


注意：图标的尺寸不能大于视频的尺寸。</source>
        <translation>Any PNG or JPG picture can be the logo; a PNG picture with a transparent background looks best.


Note: the logo may not be larger than the video.</translation>
    </message>
    <message>
        <source>模糊背景</source>
        <translation>Blurred picture</translation>
    </message>
    <message>
        <source>音乐结尾淡出</source>
        <translation>Fade out the music at the end</translation>
    </message>
    <message>
        <source>%1 V%2


制作由多张图片(最多%3张)组成带多种播放特效的视频，输出视频格式：MP4。

支持处理的图片格式：JPG, PNG, GIF(静态), BMP, TBI。</source>
        <translation>%1 V%2


Makes a video of up to %3 pictures with animations, as an MP4 file.

Pictures: JPG, PNG, GIF (still), BMP, TBI.</translation>
    </message>
    <message>
        <source>官网：%1</source>
        <translation>Website: %1</translation>
    </message>
    <message>
        <source>此安装版本没有设置网站地址，无法打开该网页。</source>
        <translation>This installation has no website address, so the page cannot be opened.</translation>
    </message>
    <message>
        <source>桌面上没有系统托盘，窗口无法隐藏到系统托盘中。</source>
        <translation>The desktop has no notification area, so the window cannot be hidden there.</translation>
    </message>
    <message>
        <source>设置未能保存</source>
        <translation>The settings could not be saved</translation>
    </message>
    <message>
        <source>网页未能打开</source>
        <translation>The web page could not be opened</translation>
    </message>
</context>
</TS>
